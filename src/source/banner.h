// The banner and the advertisement line: the two lines that open the console
// output of every run and the head of the dump and source files.
//
// Each line has a console form and a comment form. On the console the banner
// is printed as it stands and the advertisement line after a newline; in a
// generated file both become C++ line comments, so that the source file stays
// valid input for the script compiler and the dump file reads the same way.
#pragma once

#include <string>
#include <string_view>

#include "base/text_out.h"

namespace mw {

// "Mapwright. Ver.2.4, Jan 12 2003, " followed by the author credit.
std::string_view BannerText();

// One line recommending another work of the same developers; it ends with
// five blanks and an address in double quotes.
std::string_view AdText();

// With a file: "// " and the banner. Without one (nullptr): the banner on the
// console.
void WriteBanner(TextOut* file = nullptr);
void WriteBanner(TextOut& file);

// With a file: "\n// " and the advertisement text. Without one (nullptr):
// "\n" and the advertisement text on the console.
void WriteAdLine(TextOut* file = nullptr);
void WriteAdLine(TextOut& file);

// The head of the source file: banner, advertisement line and
// "\n/* File Name: \"<campaign file>\" */".
void WriteSourceHead(TextOut& source, const std::string& campaignFile);

}  // namespace mw
