// The run's text outputs, opened by an observer of the main campaign's load so
// that each head line is written at the moment the console reports its part.
#include "driver/outputs.h"

#include <ostream>

#include "base/files.h"
#include "dump/dump_head.h"
#include "source/banner.h"
#include "source/names.h"

namespace mw {
namespace {

class OutputWriter : public LoadObserver {
 public:
  OutputWriter(const std::string& fileName, bool sourceFlag, bool dumpFlag,
               const OutputNames& names, TextOutputs& outputs)
      : fileName_(fileName),
        sourceFlag_(sourceFlag),
        dumpFlag_(dumpFlag),
        names_(names),
        outputs_(outputs) {}

  void FileRead(const CampaignFile&) override {
    if (sourceFlag_) {
      outputs_.source = OpenTextOutput(names_.source);
      outputs_.include = OpenTextOutput(names_.include);
      WriteSourceHead(*outputs_.source, fileName_);
    } else {
      outputs_.source = MakeNullStream();
      outputs_.include = MakeNullStream();
    }
    if (dumpFlag_) {
      outputs_.dump = OpenTextOutput(names_.dump);
      DumpFileHead(*outputs_.dump, fileName_);
    } else {
      outputs_.dump = MakeNullStream();
    }
  }

  void HeaderRead(const CampaignFile& campaign) override {
    DumpContainer(*outputs_.dump, campaign);
  }

  void MapsFound(const CampaignFile& campaign) override { DumpMapsFound(*outputs_.dump, campaign); }

  void MapRead(const MapData& map) override {
    WriteIncludeFile(*outputs_.source, *outputs_.include, names_.include, map.TypeNumbering());
  }

 private:
  const std::string& fileName_;
  bool sourceFlag_;
  bool dumpFlag_;
  const OutputNames& names_;
  TextOutputs& outputs_;
};

}  // namespace

void LoadCampaignWithOutputs(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                             bool dumpFlag, const OutputNames& names, TextOutputs& outputs) {
  OutputWriter writer(fileName, sourceFlag, dumpFlag, names, outputs);
  LoadCampaign(campaign, fileName, &writer);
}

}  // namespace mw
