// Banner and advertisement line. The texts are fixed; only the target (the
// console or a generated file) decides the form.
#include "source/banner.h"

#include <ostream>

#include "base/console.h"

namespace mw {
namespace {

constexpr std::string_view kBanner = "Mapwright. Ver.2.4, Jan 12 2003, by the Mapwright developers";
constexpr std::string_view kAd =
    "From the same developers: the Mapwright guide to options and scripts     \"see README.md\"";

}  // namespace

std::string_view BannerText() { return kBanner; }
std::string_view AdText() { return kAd; }

void WriteBanner(TextOut* file) {
  if (file) {
    WriteBanner(*file);
  } else {
    Console() << kBanner;
  }
}

void WriteBanner(TextOut& file) { file << "// " << kBanner; }

void WriteAdLine(TextOut* file) {
  if (file) {
    WriteAdLine(*file);
  } else {
    Console() << '\n' << kAd;
  }
}

void WriteAdLine(TextOut& file) { file << "\n// " << kAd; }

void WriteSourceHead(TextOut& source, const std::string& campaignFile) {
  WriteBanner(source);
  WriteAdLine(source);
  source << "\n/* File Name: \"" << campaignFile << "\" */";
}

}  // namespace mw
