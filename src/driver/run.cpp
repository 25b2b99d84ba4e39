// The run sequence. RunStages reads as the list of stages in their fixed
// order; a stage that meets a fault throws a Stop, which RunMapwright alone
// catches, prints on its stream and turns into the exit status, after which
// the exit prompt runs exactly as on a normal end.
//
// Every refusal that depends only on the command line and the names of the
// files happens before the first file is read or created, so a refused run
// leaves the disk as it found it.
#include "driver/run.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "campaign/json_campaign.h"
#include "campaign/model.h"
#include "campaign/writer.h"
#include "compiler/attach.h"
#include "compiler/compiler.h"
#include "decor/catalogue.h"
#include "decor/decorator.h"
#include "driver/exit_prompt.h"
#include "driver/long_options.h"
#include "driver/preview.h"
#include "driver/quiet_console.h"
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

// The usage that --help prints: the usage text above with its brackets
// balanced and every sub-letter in its place, the corners of -s and -t drawn,
// and the -e codes spelled out.
constexpr const char* kHelpUsage =
    "\n"
    "  mapwright [options] h4campaign.h4c [h4campaign2.h4c] [scriptfile.c]\n"
    "  -c                Copy a piece of a map of the second campaign (h4campaign2)\n"
    "                    into a map of the campaign (h4campaign)\n"
    "  -s[m#,l#,X#,Y#,x#,y#]\n"
    "                    Source piece [Map number | map Level |\n"
    "                    top corner X,Y | bottom corner x,y]\n"
    "  -t[m#,l#,X#,Y#]   Target [Map number | map Level | top corner X,Y]\n"
    "                    The corners, as the game shows the map (X the cell's\n"
    "                    column, Y its row, from 1; right on screen is X+1,Y-1,\n"
    "                    down is X+1,Y+1):\n"
    "                      +-----------------* top corner X,Y\n"
    "                      |    the piece    |\n"
    "                      *-----------------+\n"
    "                      bottom corner x,y   (default: the whole map)\n"
    "  -p[a,m#,u,e,o#]   Write the scripts as source to h4campaign.c and\n"
    "                    h4campaign.h [for All maps (default) | Map number |\n"
    "                    pUt empty script bodies | put empty Event bodies |\n"
    "                    only Object #'s scripts (1000-1003: the map's timed,\n"
    "                    triggerable, continuous, placed events)]\n"
    "  -d                Write the Dump to h4campaign.txt\n"
    "  -a[a,m#,c]        Add the scripts of scriptfile.c [to All maps (default) |\n"
    "                    Map number (accepted, no effect) |\n"
    "                    Clear all scripts before addition]\n"
    "  -e[t#,s#,m#,n'$'] Put Events around objects [Type # (-1: every object with\n"
    "                    a triggerable event named $..., the default) |\n"
    "                    Subtype # (-2: any, -1: only objects with a $... event) |\n"
    "                    Map number # (-1: all maps, the default) |\n"
    "                    script Name template $ (default KRT_Auto_Event; -enGuard\n"
    "                    is -en'Guard', the text ends the argument)]\n"
    "  -w[v#,d]          Write the result to h4campaign1.h4c [in Version #\n"
    "                    (1: 1.x, 2: 2.x, 0: each map's own, the default) |\n"
    "                    Decorate the cells painted with cobblestone road]";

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

// Stops the run when the output `output` would be written over one of the
// input files.
void RefuseOverwritingInput(const std::string& output, const InputFiles& inputs) {
  for (const std::string* input : {&inputs.campaign, &inputs.secondCampaign, &inputs.script}) {
    if (input->empty() || !SameFile(output, *input)) continue;
    StopRun(1, Format("\n*** Error *** Output file \"%s\" would overwrite input file \"%s\"",
                      output.c_str(), input->c_str()));
  }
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

// --stdout takes one text output to standard output; --json never writes
// over the file it was read from.
void CheckJsonOptions(const RunOptions& options, const LongOptions& longOptions,
                      const InputFiles& inputs, const DerivedNames& names) {
  if (longOptions.toStdout && options.dump == longOptions.json) {
    StopRun(1, "\n*** Error *** Option --stdout needs one text output: -d or --json");
  }
  // A verify run compares the maps' bytes as read with their layout anew; a
  // JSON campaign has no bytes as read.
  if (longOptions.verify && IsJsonCampaignName(inputs.campaign)) {
    StopRun(1, "\n*** Error *** Option --verify needs a campaign file, not its JSON form");
  }
  if (longOptions.json && !longOptions.toStdout) RefuseOverwritingInput(names.json, inputs);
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

// Commits the log of a compile that stopped the run, unless its own write
// failed (then the earlier log stays); a failure to commit it leaves the
// compile's stop as the run's.
void CommitLogOfStoppedCompile(StagedFile& log, std::vector<std::string>& written) {
  if (log.Failed()) return;
  try {
    log.Commit();
    written.push_back(log.Name());
  } catch (const Stop&) {
  }
}

// Says so when the write version is none the writer knows: each map is then
// written in its own format, as with 0.
void WarnAboutWriteVersion(const RunOptions& options) {
  const int v = options.writeVersion;
  if (!options.write || v == 0 || v == 1 || v == 2) return;
  Console() << Format(
      "\n*** Warning *** Write version %i unknown (1 = 1.x, 2 = 2.x, 0 = each map's own): each "
      "map is written in its own format",
      v);
}

// The map numbers of -e and -p (-1: all maps) and of -t, and of -s when there
// is a second campaign, checked once both campaigns are loaded and before any
// stage changes them, with the copy's check: a number that is none of the
// campaign's would leave the stage it steers doing nothing and saying
// nothing. With -c the copy checks its own, in its order.
void CheckMapNumbers(const RunOptions& o, const CampaignFile& campaign,
                     const CampaignFile* second) {
  // Map 0, the default, is left to the stages: a campaign may hold no map.
  if (!o.copy) {
    if (second != nullptr && o.sourceMap != 0) {
      RequireMap(*second, o.sourceMap, "\nSource map number is incorrect", "campaign");
    }
    if (o.targetMap != 0)
      RequireMap(campaign, o.targetMap, "\nTarget map number is incorrect", "campaign");
  }
  if (o.eventMapNumber != -1) {
    RequireMap(campaign, o.eventMapNumber, "\nEvent map number is incorrect", "campaign");
  }
  if (o.source && o.sourceMapFilter != -1) {
    RequireMap(campaign, o.sourceMapFilter, "\nScript source map number is incorrect", "campaign");
  }
}

// What placement did, map by map. A run whose -e options found nothing says
// so, since it was asked for something.
void ReportPlacement(const std::vector<PlacementCounts>& counts, bool asked) {
  int64_t objects = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const PlacementCounts& c = counts[i];
    objects += c.objects;
    if (c.objects == 0 && c.unknownSize == 0) continue;
    Console() << Format("\nEvents: map %zu: %lld triggers placed around %lld object%s", i,
                        static_cast<long long>(c.triggers), static_cast<long long>(c.objects),
                        c.objects == 1 ? "" : "s");
    if (c.unknownSize > 0) {
      Console() << Format(" (%lld chosen objects of no known size got none)",
                          static_cast<long long>(c.unknownSize));
    }
  }
  if (asked && objects == 0) Console() << "\nEvents: no object was given triggers";
}

// A verify run only compares: the outputs and edits the same command line
// asks for are not made, which a map maker who added -w to a verify run must
// be told rather than find no result.
void WarnAboutOutputsOfVerify(const RunOptions& o, const LongOptions& longOptions,
                              const InputFiles& inputs) {
  std::string ignored;
  const auto add = [&ignored](bool given, const char* what) {
    if (given) ignored += Format("%s%s", ignored.empty() ? "" : " ", what);
  };
  add(o.dump, "-d");
  add(o.source, "-p");
  add(o.addScripts, "-a");
  add(o.copy, "-c");
  add(o.write, "-w");
  add(longOptions.preview, "--preview");
  add(!inputs.script.empty(), Format("\"%s\"", inputs.script.c_str()).c_str());
  if (ignored.empty()) return;
  Console() << Format("\n*** Warning *** --verify compares and writes no file: %s ignored",
                      ignored.c_str());
}

// True when an argument is the option `letter` ("-e", "-s", ...).
bool HasOption(std::span<const std::string> arguments, char letter) {
  return std::any_of(arguments.begin(), arguments.end(), [letter](const std::string& a) {
    return a.size() >= 2 && a[0] == '-' && a[1] == letter;
  });
}

// `written` collects the names of the files the run wrote, as each takes its place.
int RunStages(const LongOptions& longOptions, std::span<const std::string> arguments,
              bool noArguments, std::vector<std::string>& written) {
  if (longOptions.version) {
    Console() << "\n" << VersionText();
    return 0;
  }
  // A seed stands for the clock: it dates the map marker and seeds the
  // generator, so two runs with one seed write the same bytes.
  const SeededClock clock(longOptions.seed);

  WriteBanner();
  WriteAdLine();
  if (noArguments || longOptions.help) {
    Console() << (longOptions.help ? kHelpUsage : kUsage);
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
  CheckJsonOptions(options, longOptions, inputs, names);
  // A verify run loads the campaign, compares and ends: it writes no file.
  // With a second campaign it compares the two, map by map.
  if (longOptions.verify) {
    WarnAboutOutputsOfVerify(options, longOptions, inputs);
    Console() << Format("\nFile Name: \"%s\"", inputs.campaign.c_str());
    CampaignFile campaign;
    LoadAnyCampaign(campaign, inputs.campaign);
    int status = 0;
    if (inputs.secondCampaign.empty()) {
      status = VerifyCampaign(campaign);
    } else {
      Console() << Format("\nSecond File Name: \"%s\"", inputs.secondCampaign.c_str());
      CampaignFile other;
      LoadAnyCampaign(other, inputs.secondCampaign);
      status = CompareCampaigns(campaign, other);
    }
    WriteAdLine();
    return status;
  }

  WarnAboutWriteVersion(options);
  // The decoration catalogue is built before anything is loaded when the
  // run will decorate; other runs never look at it (its accessors build it
  // on first use), and building it is a share of a plain run's time.
  if (options.write && options.decorator) FillDecorationTable();

  CampaignFile second;
  if (!inputs.secondCampaign.empty()) {
    Console() << Format("\nSecond File Name: \"%s\"", inputs.secondCampaign.c_str());
    LoadAnyCampaign(second, inputs.secondCampaign, nullptr, true);
  }
  Console() << Format("\nFile Name: \"%s\"", inputs.campaign.c_str());
  CampaignFile campaign;
  TextOutputs outputs;
  if (longOptions.toStdout) outputs.dumpStream = &std::cout;
  LoadCampaignWithOutputs(campaign, inputs.campaign, options.source, options.dump, names.outputs,
                          outputs);

  // The outputs of the main campaign's load are the run's; the variable and
  // triggerable tables in the context collect what the include file declares.
  OutputContext context = MakeOutputContext(options, outputs);
  // Every tree the stages make (copied, cleared, compiled, placed) is the
  // main campaign's.
  ScriptNodePoolScope nodes(*campaign.nodes);

  CheckMapNumbers(options, campaign, inputs.secondCampaign.empty() ? nullptr : &second);
  // -s and -t only set the piece; without -c a map maker would wait for a
  // copy that never comes.
  if (!options.copy && (HasOption(arguments, 's') || HasOption(arguments, 't'))) {
    Console() << "\n*** Warning *** Options -s and -t set the piece to copy; without -c nothing "
                 "is copied";
  }

  if (options.copy) {
    Console() << "\nCopying ... ";
    const PieceCopyCounts copied = CopyMapPiece(campaign, second, CopySettingsOf(options));
    Console() << "done" << CopyReport(copied);
  }
  int scriptErrors = 0;
  std::unique_ptr<StagedFile> log;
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
    // The compiler's log joins the run's outputs. Users read it after a
    // failed compile above all, so when the compile itself stops the run,
    // the log as far as it got is committed alone (the run's other outputs
    // are not); a log whose own write failed is dropped and the earlier log
    // stays.
    log = std::make_unique<StagedFile>(kCompilerDumpFileName);
    try {
      scriptErrors = CompileScriptSource(inputs.script, log->Text(), input).errors;
    } catch (const Stop&) {
      CommitLogOfStoppedCompile(*log, written);
      throw;
    }
    for (const CustomFunctionInfo& f : attacher.CustomFunctions()) {
      customFunctions.push_back({f.mapNumber, f.name, f.parameters});
    }
    // After reports the compile's last line is their total: "done" goes on
    // a line of its own rather than onto the count.
    Console() << (scriptErrors > 0 ? "\ndone" : "done");
  }
  ReportPlacement(PlaceEventsInCampaign(campaign, PlacementSettingsOf(options)),
                  HasOption(arguments, 'e'));

  DumpCampaign(context, campaign);
  // The JSON form, at the moment of the dump: the campaign as loaded and
  // edited, without what event placement added (a run that reads it places
  // the events again). It is a campaign as much as the result is: after a
  // compile that reported errors it would hold the scripts half attached,
  // so it is not written either.
  std::optional<StagedFile> json;
  if (longOptions.json && scriptErrors == 0) {
    if (!longOptions.toStdout) json.emplace(names.json);
    WriteCampaignJson(campaign, [&](std::string_view text) {
      if (json) {
        json->Write(text);
      } else {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
      }
    });
    std::cout.flush();
  }

  // Decorations join the model after the dump and before the writer lays the
  // maps out (and the pictures show them).
  if (options.write && options.decorator) DecorateCampaign(campaign);
  std::optional<StagedFile> result;
  // A compile that reported errors gives no result: a map with a broken
  // script must not replace an earlier good one.
  if (options.write && scriptErrors == 0) {
    result.emplace(names.result);
    result->KeepEarlier();
    SaveCampaign(campaign, *result, options.writeVersion);
  }

  context.variables.WriteVariableDeclarations(outputs.include);
  context.triggerables.WriteTriggerablePrototypes(outputs.include);
  WriteCustomFunctionSection(outputs.include, customFunctions);

  // Everything was written in full: only now do the files take their names,
  // all of them together.
  std::vector<StagedFile*> set;
  if (log) set.push_back(log.get());
  outputs.AddTo(set);
  if (json) set.push_back(&*json);
  if (result) set.push_back(&*result);
  // The pictures take their names after the set, one at a time; a name none
  // of them could take stops the run before the set changes anything.
  if (longOptions.preview) {
    for (const std::string& name : PreviewFileNames(campaign, inputs.campaign)) {
      RefuseUnreplaceableName(name);
    }
  }
  CommitTogether(set);
  for (const StagedFile* file : set) written.push_back(file->Name());
  for (const StagedFile* file : set) {
    if (file->KeptEarlier()) {
      Console() << Format("\nKept the earlier %s as %s~", file->Name().c_str(),
                          file->Name().c_str());
    }
  }
  if (scriptErrors > 0 && longOptions.json && !longOptions.toStdout) {
    written.push_back(Format("(no %s: errors in the script)", names.json.c_str()));
  }
  if (!result && options.write) {
    written.push_back(Format("(no %s: errors in the script)", names.result.c_str()));
  }
  // The pictures show the campaign as the run left it. Each is drawn,
  // written and given its name before the next is drawn, so that a campaign
  // of many maps holds one picture in memory and one file open at a time;
  // they come after the run's other outputs took their names, so a run that
  // stopped before leaves no picture of changes that were never written.
  if (longOptions.preview) {
    WritePreviews(campaign, inputs.campaign, options.copy ? options.targetMap : -1,
                  longOptions.previewScale.value_or(0), written);
  }

  if (g_keepCampaignsAtExit) {
    KeepUntilExit(std::move(campaign));
    KeepUntilExit(std::move(second));
  }
  WriteAdLine();
  // Errors in the script source do not stop the run, but it did not do all
  // it was asked to: the status says so.
  if (scriptErrors > 0) {
    StopRun(1, Format("\n*** Error *** %i %s in script file \"%s\"", scriptErrors,
                      scriptErrors == 1 ? "error" : "errors", inputs.script.c_str()));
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
  DerivedNames names;
  if (IsJsonCampaignName(campaignFile)) {
    // A campaign's JSON form names the outputs as the campaign would:
    // castle.json gives castle.txt and castle1.h4c.
    const std::string stem = campaignFile.substr(0, campaignFile.size() - 5);
    names.outputs.dump = stem + ".txt";
    names.outputs.source = stem + ".c";
    names.outputs.include = stem + ".h";
    names.json = campaignFile;
    names.result = stem + "1.h4c";
    return names;
  }
  const std::string stem3 = campaignFile.substr(0, CutAtCharacter(campaignFile, 3));
  names.outputs.dump = stem3 + "txt";
  names.outputs.source = stem3 + "c";
  names.outputs.include = stem3 + "h";
  names.json = stem3 + "json";
  names.result = campaignFile.substr(0, CutAtCharacter(campaignFile, 4)) + "1.h4c";
  return names;
}

void CheckOutputsSpareInputs(const RunOptions& options, const InputFiles& inputs,
                             const DerivedNames& names) {
  // The source, include and result files may keep the earlier file as
  // NAME~, which must not be an input either.
  std::vector<std::string> created;
  if (options.dump) created.push_back(names.outputs.dump);
  if (options.source) {
    for (const std::string* kept : {&names.outputs.source, &names.outputs.include}) {
      created.push_back(*kept);
      created.push_back(*kept + "~");
    }
  }
  if (options.write) {
    created.push_back(names.result);
    created.push_back(names.result + "~");
  }
  if (options.addScripts) created.push_back(kCompilerDumpFileName);
  for (const std::string& output : created) RefuseOverwritingInput(output, inputs);
}

int RunMapwright(std::span<const std::string> arguments) {
  int status = 0;
  std::vector<std::string> written;
  // The console as the caller set it: a quiet run puts a filter in its place
  // for the stages and restores it before the last line. With --stdout,
  // standard output carries the text output alone: the console's report goes
  // nowhere and a stop's message to standard error.
  const bool toStdout =
      std::find(arguments.begin(), arguments.end(), "--stdout") != arguments.end();
  std::ostream& caller = Console();
  std::ostream& err = ErrorConsole();
  std::ostream silent(nullptr);
  std::ostream& out = toStdout ? silent : caller;
  if (toStdout) SetConsole(&silent, &err);
  struct Restore {
    std::ostream* console;
    std::ostream* errors;
    ~Restore() { SetConsole(console, errors); }
  } restore{&caller, &err};
  std::optional<QuietConsole> quiet;
  // A stop's message: unfiltered through a quiet run's filter, after the
  // warnings before it; else on the console, or on standard error when the
  // stop asks for it or standard output carries the text output. A view, so
  // that outside a quiet run the message of a failed allocation needs none.
  const auto report = [&](std::string_view text, bool toErrorStream) {
    if (quiet) {
      quiet->Pass(std::string(text));
    } else {
      (toErrorStream || toStdout ? ErrorConsole() : Console()) << text;
    }
  };
  bool noPrompt = NoPromptAsked();
  try {
    std::vector<std::string> rest;
    const LongOptions longOptions = ReadLongOptions(arguments, rest);
    noPrompt = noPrompt || longOptions.noPrompt;
    // What --help and --version print is all they are asked for.
    if (longOptions.quiet && !longOptions.help && !longOptions.version) {
      quiet.emplace(err);
      SetConsole(&quiet->Stream(), &err);
    }
    status = RunStages(longOptions, rest, arguments.empty(), written);
  } catch (const Stop& stop) {
    report(stop.message + (stop.place.empty() ? std::string() : "\n  " + stop.place),
           stop.toErrorStream);
    status = stop.status;
  } catch (const std::bad_alloc&) {
    // An allocation that no reader reports under its own name.
    report("\n *** Error *** Not enough memory.", false);
    status = -1;
  }
  if (quiet) {
    quiet->Finish();
    SetConsole(&out, &err);
  }
  // Which files the run left, so that nobody has to guess after a stop. A
  // quiet run gives it as its one line.
  out << (quiet ? "Written:" : "\nWritten:");
  if (written.empty()) out << " none";
  for (const std::string& name : written) out << ' ' << name;
  err.flush();
  if (quiet) {
    out << '\n' << std::flush;
  } else {
    RunExitPrompt(!noPrompt);
  }
  return status;
}

int RunMapwright(int argc, char** argv) {
  g_keepCampaignsAtExit = true;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
  return RunMapwright(arguments);
}

}  // namespace mw
