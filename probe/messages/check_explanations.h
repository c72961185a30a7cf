// check_explanations.h - for each check, what the host shows and how to fix it, in both
// languages: the README's table of checks, for the formats that carry a rule's
// description with them (SARIF's rules, which code scanning shows beside each alert).
#pragma once

#include "lint/lint_codes.h"
#include "messages/message.h"

namespace quorvel::probe::msg {

struct CheckExplanation {
  Message shows;  // what the host shows where the mistake stands
  Message fix;    // how to write it instead
};

const CheckExplanation &ExplanationOf(lint::Check check);

}  // namespace quorvel::probe::msg

namespace quorvel::probe::msg {

// The headings of a rule's help (SARIF), before the two texts above.
inline constexpr Message kExplanationShows{"What the host shows", "ホストの表示"};
inline constexpr Message kExplanationFix{"How to fix", "直し方"};
inline constexpr Message kExplanationTable{"The table of checks", "チェックの一覧"};

}  // namespace quorvel::probe::msg
