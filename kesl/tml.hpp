// TML, the indented text of manifests, settings and databases:
//
//   board region=ntsc                    attributes are children like any other
//     rom name="my game.rom" volatile    a bare value ends at a space, a quoted one at its quote
//   note:the rest of this line           a colon takes everything after it,
//     :and of this one                   and opens each further line of the value
//
// Names are made of letters, digits, "-" and "."; "//" begins a comment. The format is strict: any error,
// even a space at the end of a line of attributes, makes the whole document read as empty.
#pragma once

#include "kesl/markup.hpp"
#include "kesl/string.hpp"

namespace kesl::TML {

// A nameless node whose children are the text's top-level nodes.
Markup::Node unserialize(const string& text);

// The text of a tree, one node to a line and two spaces to a level.
string serialize(const Markup::Node& node, uint depth = 0);

}  // namespace kesl::TML
