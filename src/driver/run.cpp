// The run sequence. RunStages reads as the list of stages in their fixed
// order; a stage that meets a fault throws a Stop, which RunMapwright alone
// catches, prints on its stream and turns into the exit status, after which
// the exit prompt runs exactly as on a normal end.
//
// Every refusal that depends only on the command line and the names of the
// files happens before the first file is read or created, so a refused run
// leaves the disk as it found it.
#include "driver/run.h"

#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>

#include "base/console.h"
#include "campaign/model.h"
#include "campaign/writer.h"
#include "driver/exit_prompt.h"
#include "driver/long_options.h"
#include "driver/preview.h"
#include "driver/verify.h"
#include "dump/dump.h"
#include "edit/clear_scripts.h"
#include "edit/copy_piece.h"
#include "edit/marker.h"
#include "edit/placement.h"
#include "source/banner.h"
#include "source/include_tail.h"
#include "source/output_context.h"

namespace mw {
namespace {

constexpr const char* kUsage =
    "\n"
    "  MAPWRIGHT  [options] h4campaign.h4c [h4campaign2.h4c] [scriptfile.c]\n"
    "  -c                Copy part of source (h4campaign2) map to Target\n"
    "                    (h4campaign) map\n"
    "  -s[m#,l#]         Source map options [Map number|map Level|\n"
    "    [X#,Y#,x#,y#]   TOP|bottom coordinates of piece to copy]\n"
    "  -t[m#,l#,X#,Y#]   Target map options [Map number|map Level|\n"
    "                    coordinates of Top corner to copy to\n"
    "  -p[a,m#]          produce scriPt source code to h4campaign.c and\n"
    "                    h4campaign.h file [for All maps (default)|Map number|\n"
    "    [u,e]           pUt empty script body|put empty Event body|\n"
    "    [o#]            put only Object #s' scripts (absent-put all)]\n"
    "  -d                produce Dump file\n"
    "  -a[a,m#,c]        Add script from C-like file (scriptfile) [to Map number|\n"
    "                    to All maps (default)|Clear all scripts before addition]\n"
    "  -e[t#,s#,n'$']    Put Events to object [Type # (-1=search for $ script)|\n"
    "                    Subtype # (-2=any,-1=if script with template name found)|\n"
    "                    with script Name template $|\n"
    "    [m#]            for all maps (default)or for map number #]\n"
    "  -w                Write result file with new name\n"
    "    [v#]            write in version # (1=1.X,2=2.X,0=default)]\n"
    "    [d]             Activate Decorator]";

// The shortest campaign file name the derived-name rule has room for.
constexpr size_t kShortestCampaignName = 4;

// Same name, or two names of one existing file (links included).
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
  std::error_code error;
  bool same = fs::equivalent(a, b, error);
  return !error && same;
}

// The copy stage needs a campaign to copy from, the script stage a source to
// compile; both are refused here rather than after the campaign was loaded.
void CheckStagesHaveTheirFiles(const RunOptions& options, const InputFiles& inputs) {
  if (options.copy && inputs.secondCampaign.empty()) {
    StopRun(1, "\n*** Error *** Option -c needs a second campaign file to copy from");
  }
  if (options.addScripts && inputs.script.empty()) {
    StopRun(1, "\n*** Error *** Option -a needs a script file (*.c)");
  }
}

OutputContext MakeOutputContext(const RunOptions& options, const TextOutputs& outputs) {
  OutputContext context;
  context.source = outputs.source.get();
  context.include = outputs.include.get();
  context.dump = outputs.dump.get();
  context.skipEmptyScripts = options.skipEmptyScriptBodies;
  context.skipEmptyEvents = options.skipEmptyEventBodies;
  context.mapFilter = options.sourceMapFilter;
  context.objectFilter = options.sourceObjectFilter;
  return context;
}

// Each stage gets the settings it reads, named field by field.
CopySettings CopySettingsOf(const RunOptions& o) {
  return {.sourceMap = o.sourceMap,
          .sourceLevel = o.sourceLevel,
          .sourceTopX = o.sourceTopX,
          .sourceTopY = o.sourceTopY,
          .sourceBottomX = o.sourceBottomX,
          .sourceBottomY = o.sourceBottomY,
          .targetMap = o.targetMap,
          .targetLevel = o.targetLevel,
          .targetTopX = o.targetTopX,
          .targetTopY = o.targetTopY};
}

PlacementSettings PlacementSettingsOf(const RunOptions& o) {
  return {.objectType = o.eventObjectType,
          .objectSubtype = o.eventObjectSubtype,
          .mapNumber = o.eventMapNumber,
          .nameTemplate = o.eventNameTemplate};
}

// Puts the marker's clock back when the run ends, so that a seeded run does
// not outlive itself.
struct SeededClock {
  explicit SeededClock(const std::optional<uint32_t>& seed) : seeded(seed.has_value()) {
    if (seeded) SetMarkerClock([n = *seed] { return static_cast<std::time_t>(n); });
  }
  ~SeededClock() {
    if (seeded) SetMarkerClock(nullptr);
  }
  bool seeded;
  SeededClock(const SeededClock&) = delete;
  SeededClock& operator=(const SeededClock&) = delete;
};

int RunStages(std::span<const std::string> allArguments) {
  std::vector<std::string> arguments;
  const LongOptions longOptions = ReadLongOptions(allArguments, arguments);
  if (longOptions.version) {
    Console() << "\n" << VersionText();
    return 0;
  }
  // A seed stands for the clock: it dates the map marker and seeds the
  // generator, so two runs with one seed write the same bytes.
  const SeededClock clock(longOptions.seed);

  WriteBanner();
  WriteAdLine();
  if (allArguments.empty() || longOptions.help) {
    Console() << kUsage;
    if (longOptions.help) Console() << LongOptionsHelp();
    WriteAdLine();
    return 0;
  }

  const CommandLine line = ReadCommandLine(arguments);
  const RunOptions& options = line.options;
  const FileArguments& files = line.files;
  if (files.campaign.empty()) {
    StopRun(1, "\nYou must define at least one H4 campaign file like xxxx.h4c");
  }
  const DerivedNames names = DeriveFileNames(files.campaign);
  const InputFiles inputs = ClassifyFileArguments(files);
  CheckStagesHaveTheirFiles(options, inputs);
  CheckOutputsSpareInputs(options, inputs, names);
  // A verify run loads the campaign, compares and ends: it writes no file.
  if (longOptions.verify) {
    Console() << Format("\nFile Name: \"%s\"", inputs.campaign.c_str());
    CampaignFile campaign;
    LoadCampaign(campaign, inputs.campaign);
    const int status = VerifyCampaign(campaign);
    WriteAdLine();
    return status;
  }

  // Not built yet: fill the decorator's catalogue (every run).

  CampaignFile second;
  if (!inputs.secondCampaign.empty()) {
    Console() << Format("\nSecond File Name: \"%s\"", inputs.secondCampaign.c_str());
    LoadCampaign(second, inputs.secondCampaign);
  }
  Console() << Format("\nFile Name: \"%s\"", inputs.campaign.c_str());
  CampaignFile campaign;
  TextOutputs outputs;
  LoadCampaignWithOutputs(campaign, inputs.campaign, options.source, options.dump, names.outputs,
                          outputs);

  // The outputs of the main campaign's load are the run's; the variable and
  // triggerable tables in the context collect what the include file declares.
  OutputContext context = MakeOutputContext(options, outputs);

  if (options.copy) {
    Console() << "\nCopying ... ";
    CopyMapPiece(campaign, second, CopySettingsOf(options));
    Console() << "done";
  }
  if (options.addScripts) {
    Console() << "\nProcessing Script ... ";
    if (options.clearBeforeAdd) ClearAllScripts(campaign);
    // The compiler is not part of this version yet: say so rather than let
    // the run look as if the script had been added.
    Console() << Format(
        "\n*** Warning *** This version does not compile scripts yet: \"%s\" was "
        "not read",
        inputs.script.c_str());
    Console() << "done";
  }
  PlaceEventsInCampaign(campaign, PlacementSettingsOf(options));

  DumpCampaign(context, campaign);
  if (longOptions.preview) {
    WritePreviews(campaign, inputs.campaign, options.copy ? options.targetMap : -1);
  }

  if (options.write) SaveCampaign(campaign, names.result, options.writeVersion);

  outputs.dump.reset();
  outputs.source.reset();
  context.variables.WriteVariableDeclarations(*outputs.include);
  context.triggerables.WriteTriggerablePrototypes(*outputs.include);
  WriteCustomFunctionSection(*outputs.include);
  outputs.include.reset();

  WriteAdLine();
  return 0;
}

}  // namespace

DerivedNames DeriveFileNames(const std::string& campaignFile) {
  if (campaignFile.size() < kShortestCampaignName) {
    StopRun(1, Format("\n*** Error *** Campaign file name \"%s\" too short to name the output "
                      "files after it",
                      campaignFile.c_str()));
  }
  const std::string stem3 = campaignFile.substr(0, campaignFile.size() - 3);
  DerivedNames names;
  names.outputs.dump = stem3 + "txt";
  names.outputs.source = stem3 + "c";
  names.outputs.include = stem3 + "h";
  names.result = campaignFile.substr(0, campaignFile.size() - 4) + "1.h4c";
  return names;
}

void CheckOutputsSpareInputs(const RunOptions& options, const InputFiles& inputs,
                             const DerivedNames& names) {
  std::vector<const std::string*> created;
  if (options.dump) created.push_back(&names.outputs.dump);
  if (options.source) {
    created.push_back(&names.outputs.source);
    created.push_back(&names.outputs.include);
  }
  if (options.write) created.push_back(&names.result);
  for (const std::string* output : created) {
    for (const std::string* input : {&inputs.campaign, &inputs.secondCampaign, &inputs.script}) {
      if (input->empty() || !SameFile(*output, *input)) continue;
      StopRun(1, Format("\n*** Error *** Output file \"%s\" would overwrite input file \"%s\"",
                        output->c_str(), input->c_str()));
    }
  }
}

int RunMapwright(std::span<const std::string> arguments) {
  int status = 0;
  try {
    status = RunStages(arguments);
  } catch (const Stop& stop) {
    std::ostream& stream = stop.toErrorStream ? ErrorConsole() : Console();
    stream << stop.message;
    if (!stop.place.empty()) stream << "\n  " << stop.place;
    status = stop.status;
  } catch (const std::bad_alloc&) {
    // An allocation that no reader reports under its own name.
    Console() << "\n *** Error *** Not enough memory.";
    status = -1;
  }
  ErrorConsole().flush();
  RunExitPrompt();
  return status;
}

int RunMapwright(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
  return RunMapwright(arguments);
}

}  // namespace mw
