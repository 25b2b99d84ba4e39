// The run's text outputs, opened by an observer of the main campaign's load so
// that each head line is written at the moment the console reports its part.
#include "driver/outputs.h"

#include <utility>

#include "campaign/json_campaign.h"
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
    outputs_.Open(names_, sourceFlag_, dumpFlag_);
    if (sourceFlag_) WriteSourceHead(outputs_.source, fileName_);
    if (dumpFlag_) DumpFileHead(outputs_.dump, fileName_);
  }

  void HeaderRead(const CampaignFile& campaign) override { DumpContainer(outputs_.dump, campaign); }

  void MapsFound(const CampaignFile& campaign) override { DumpMapsFound(outputs_.dump, campaign); }

  void MapRead(const MapData& map) override {
    WriteIncludeFile(outputs_.source, outputs_.include, names_.include, map.TypeNumbering());
  }

 private:
  const std::string& fileName_;
  bool sourceFlag_;
  bool dumpFlag_;
  const OutputNames& names_;
  TextOutputs& outputs_;
};

}  // namespace

void TextOutputs::Open(const OutputNames& names, bool sourceFlag, bool dumpFlag) {
  const auto stage = [](TextOut& out, std::unique_ptr<StagedFile>& file, const std::string& name,
                        bool asked, bool handWork) {
    out = TextOut();
    file.reset();
    if (!asked) return;
    file = std::make_unique<StagedFile>(name);
    if (handWork) file->KeepEarlier();
    out = TextOut(*file);
  };
  stage(source, sourceFile_, names.source, sourceFlag, true);
  stage(include, includeFile_, names.include, sourceFlag, true);
  if (dumpFlag && dumpStream != nullptr) {
    dumpFile_.reset();
    dump = TextOut(*dumpStream);
  } else {
    stage(dump, dumpFile_, names.dump, dumpFlag, false);
  }
}

void TextOutputs::AddTo(std::vector<StagedFile*>& set) {
  const std::pair<TextOut*, StagedFile*> outputs[] = {
      {&dump, dumpFile_.get()}, {&source, sourceFile_.get()}, {&include, includeFile_.get()}};
  if (dumpStream != nullptr) dump.Flush();
  for (const auto& [out, file] : outputs) {
    if (file == nullptr || file->Committed()) continue;
    out->Flush();
    set.push_back(file);
  }
}

void TextOutputs::Commit(std::vector<std::string>& written) {
  std::vector<StagedFile*> set;
  AddTo(set);
  CommitTogether(set);
  for (const StagedFile* file : set) written.push_back(file->Name());
}

void LoadCampaignWithOutputs(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                             bool dumpFlag, const OutputNames& names, TextOutputs& outputs) {
  OutputWriter writer(fileName, sourceFlag, dumpFlag, names, outputs);
  LoadAnyCampaign(campaign, fileName, &writer, true);
}

void LoadAnyCampaign(CampaignFile& campaign, const std::string& fileName, LoadObserver* observer,
                     bool giveBackMapBytes) {
  if (IsJsonCampaignName(fileName)) {
    LoadJsonCampaign(campaign, fileName, observer);
  } else {
    LoadCampaign(campaign, fileName, observer, giveBackMapBytes);
  }
}

}  // namespace mw
