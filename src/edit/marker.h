// The map marker: an Event object at X 0, Y 0, level 0 of every map whose
// name record holds, scrambled, the author's handle and the time of the run.
//
// The marker tells a map that went through this tool, and when. It is written
// like any other object but the dump and the source output skip whatever
// stands at 0/0/0, so users do not see it. A map that already carries an Event
// object there (the marker of an earlier run, or the map's own trigger) gets
// that object's name replaced, so a map never holds more than one marker.
//
// Each run's marker text is "KRTKRT:" and the local time in the classic
// 25-character form "Www Mmm dd hh:mm:ss yyyy\n" (day padded with a blank):
// 32 characters. It is scrambled into two bytes per character: the first is
// the character plus a random key byte plus kMarkerIndexStep times the
// character's index, modulo 256; the second is a random printable filler.
// A first byte that comes out as one of kMarkerKeptOut turns the pair into
// 0xFF and the number of that byte in the list plus 1 (kMarkerZeroPair for 0):
// a second byte below the filler range marks the case and says which byte it
// stands for. So no byte of the result is ever 0, and the text survives as a
// NUL-terminated string in the game's editor; nor is it one of the five bytes
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), at which
// strict readers of the game's texts stop. Knowing the key, the text reads
// back pair by pair.
//
// Putting the marker also seeds the process's random generator with the time
// of the run, which the decorator draws from afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "campaign/model.h"

namespace mw {

// The clock that dates the marker and seeds the generator, in seconds.
using MarkerClock = std::function<std::time_t()>;
// Replaces the clock (tests); nullptr restores the system clock.
void SetMarkerClock(MarkerClock clock);

// The fixed values of the scrambling.
inline constexpr uint8_t kMarkerExcludedKey = 0;  // a key of 0 would leave the text readable
inline constexpr int kMarkerIndexStep = 7;
inline constexpr uint8_t kMarkerFillerFirst = '!';  // fillers are '!' to '~'
inline constexpr uint8_t kMarkerFillerLast = '~';
inline constexpr std::array<uint8_t, 2> kMarkerZeroPair = {0xFF, 0x01};
// The first bytes a pair never holds, each replaced by 0xFF and its number
// here plus 1.
inline constexpr std::array<uint8_t, 6> kMarkerKeptOut = {0x00, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
// At most this many characters of the marker text are scrambled.
inline constexpr size_t kMarkerMaxCharacters = 100;

// "KRTKRT:" and the local time of `when` in the classic form, with English
// weekday and month names whatever the locale.
std::string MakeMarkerText(std::time_t when);

// A key byte from the random generator: a draw scaled to 0..255, drawn again
// while it is kMarkerExcludedKey.
uint8_t DrawMarkerKey();

// The scrambled form of `text` (its first kMarkerMaxCharacters characters),
// with fillers drawn from the random generator.
std::string ScrambleMarkerText(const std::string& text, uint8_t key);

// Dates the marker, seeds the random generator and puts the marker into the
// map: into the first stored Event object at 0/0/0, else as a new event
// trigger of size 1 among the added objects (without a placed event).
void PutMapMarker(MapData& map);

}  // namespace mw
