// Why the rules refused a command, in the player's language. The rules say it in Japanese (they
// know no language); the catalog holds those texts, and the two that carry a number are whole
// sentences of their own there.
#pragma once

#include <string>

std::string refusalInLanguage(const std::string& japanese);
