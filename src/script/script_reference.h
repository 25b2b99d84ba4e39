// The script reference for map makers: every library function of the C-like
// script language with its signature, the kinds of its parameters and the
// command it builds, rendered as Markdown from the command table and the
// library-function table. docs/scripts.md is this text, written by the
// program tools/make_script_reference; a test keeps the committed file equal
// to what the tables give now.
#pragma once

#include <string>

namespace mw {

std::string ScriptReferenceText();

}  // namespace mw
