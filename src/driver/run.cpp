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
#include <vector>

#include "base/console.h"
#include "campaign/model.h"
#include "campaign/writer.h"
#include "compiler/attach.h"
#include "compiler/compiler.h"
#include "decor/catalogue.h"
#include "decor/decorator.h"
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

// True when `s` is valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned min = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // the character's last bytes are missing
    unsigned code = b & (0x3Fu >> n);
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Where the name is cut to take `replaced` bytes off its end. The bytes of a
// ".h4c" name are cut as they are (its end is plain ASCII); another name that
// is valid UTF-8 is cut at the start of the character the cut would split, so
// that no output name ends in half a character.
size_t CutAtCharacter(const std::string& name, size_t replaced) {
  size_t cut = name.size() - replaced;
  if (name.ends_with(".h4c") || !IsValidUtf8(name)) return cut;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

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

OutputContext MakeOutputContext(const RunOptions& options, TextOutputs& outputs) {
  OutputContext context;
  context.source = &outputs.source;
  context.include = &outputs.include;
  context.dump = &outputs.dump;
  context.skipEmptyScripts = options.skipEmptyScriptBodies;
  context.skipEmptyEvents = options.skipEmptyEventBodies;
  context.mapFilter = options.sourceMapFilter;
  context.objectFilter = options.sourceObjectFilter;
  return context;
}

// Set by the tool's own entry point: the process ends right after the run, so
// the campaigns it loaded need not be taken apart node by node (tens of
// thousands of trees and records); they are kept, reachable, until the
// process ends. Runs inside a longer-lived process (the tests) free them.
bool g_keepCampaignsAtExit = false;

void KeepUntilExit(CampaignFile&& campaign) {
  static auto* const kept = new std::vector<CampaignFile>;
  kept->push_back(std::move(campaign));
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

// `written` collects the names of the files the run wrote, as each takes its place.
int RunStages(std::span<const std::string> allArguments, std::vector<std::string>& written) {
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

  FillDecorationTable();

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
  // Every tree the stages make (copied, cleared, compiled, placed) is the
  // main campaign's.
  ScriptNodePoolScope nodes(*campaign.nodes);

  if (options.copy) {
    Console() << "\nCopying ... ";
    CopyMapPiece(campaign, second, CopySettingsOf(options));
    Console() << "done";
  }
  int scriptErrors = 0;
  // The functions the include file declares at the end of the run.
  std::vector<CustomFunctionEntry> customFunctions;
  if (options.addScripts) {
    Console() << "\nProcessing Script ... ";
    if (options.clearBeforeAdd) ClearAllScripts(campaign);
    ScriptAttacher attacher(campaign);
    CompileInput input;
    input.mapCount = static_cast<int32_t>(campaign.maps.size());
    input.variables = &context.variables;
    input.observer = &attacher;
    input.keepFunctions = false;  // the attacher places each tree as it is compiled
    // The compiler's log describes the compile alone, and users read it
    // after a failed compile above all: it is staged like every output but
    // takes its name as soon as the compile ends, even by a stop.
    StagedFile log(kCompilerDumpFileName);
    try {
      scriptErrors = CompileScriptSource(inputs.script, log.Text(), input).errors;
    } catch (const Stop&) {
      log.Commit();
      written.push_back(log.Name());
      throw;
    }
    log.Commit();
    written.push_back(log.Name());
    for (const CustomFunctionInfo& f : attacher.CustomFunctions()) {
      customFunctions.push_back({f.mapNumber, f.name, f.parameters});
    }
    Console() << "done";
  }
  PlaceEventsInCampaign(campaign, PlacementSettingsOf(options));

  DumpCampaign(context, campaign);

  // Decorations join the model after the dump and before the writer lays the
  // maps out (and the pictures show them).
  if (options.write && options.decorator) DecorateCampaign(campaign);
  std::vector<std::unique_ptr<StagedFile>> previews;
  if (longOptions.preview) {
    previews = WritePreviews(campaign, inputs.campaign, options.copy ? options.targetMap : -1);
  }
  std::optional<StagedFile> result;
  // A compile that reported errors gives no result: a map with a broken
  // script must not replace an earlier good one.
  if (options.write && scriptErrors == 0) {
    result.emplace(names.result);
    SaveCampaign(campaign, *result, options.writeVersion);
  }

  context.variables.WriteVariableDeclarations(outputs.include);
  context.triggerables.WriteTriggerablePrototypes(outputs.include);
  WriteCustomFunctionSection(outputs.include, customFunctions);

  // Everything was written in full: only now do the files take their names.
  outputs.Commit(written);
  if (result) {
    result->Commit();
    written.push_back(result->Name());
  } else if (options.write) {
    written.push_back(Format("(no %s: errors in the script)", names.result.c_str()));
  }
  for (const auto& preview : previews) {
    preview->Commit();
    written.push_back(preview->Name());
  }

  if (g_keepCampaignsAtExit) {
    KeepUntilExit(std::move(campaign));
    KeepUntilExit(std::move(second));
  }
  WriteAdLine();
  // Errors in the script source do not stop the run, but it did not do all
  // it was asked to: the status says so.
  if (scriptErrors > 0) {
    StopRun(1, Format("\n*** Error *** %i errors in script file \"%s\"", scriptErrors,
                      inputs.script.c_str()));
  }
  return 0;
}

}  // namespace

DerivedNames DeriveFileNames(const std::string& campaignFile) {
  if (campaignFile.size() < kShortestCampaignName) {
    StopRun(1, Format("\n*** Error *** Campaign file name \"%s\" too short to name the output "
                      "files after it",
                      campaignFile.c_str()));
  }
  const std::string stem3 = campaignFile.substr(0, CutAtCharacter(campaignFile, 3));
  DerivedNames names;
  names.outputs.dump = stem3 + "txt";
  names.outputs.source = stem3 + "c";
  names.outputs.include = stem3 + "h";
  names.result = campaignFile.substr(0, CutAtCharacter(campaignFile, 4)) + "1.h4c";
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
  static const std::string compilerDump = kCompilerDumpFileName;
  if (options.addScripts) created.push_back(&compilerDump);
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
  std::vector<std::string> written;
  try {
    status = RunStages(arguments, written);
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
  // Which files the run left, so that nobody has to guess after a stop.
  Console() << "\nWritten:";
  if (written.empty()) Console() << " none";
  for (const std::string& name : written) Console() << ' ' << name;
  ErrorConsole().flush();
  RunExitPrompt();
  return status;
}

int RunMapwright(int argc, char** argv) {
  g_keepCampaignsAtExit = true;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
  return RunMapwright(arguments);
}

}  // namespace mw
