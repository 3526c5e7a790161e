// The usage text both command lines print, laid out from their option tables.
#include "host/option_table.h"

#include <algorithm>
#include <cstdlib>

// The synopsis wraps before this column; the help starts after the longest option that fits in
// HELP_COLUMN_MOST characters (a longer one is followed by two spaces).
constexpr size_t USAGE_WIDTH = 100;
constexpr size_t HELP_COLUMN_MOST = 16;

static std::string optionWords(const char *name, const char *value)
{
    return value ? std::string(name) + " " + value : std::string(name);
}

std::string vortOptionUsage(const OptionText &text, const char *const *names, const char *const *values,
                            const char *const *helps, size_t count)
{
    std::string head = std::string("usage: ") + text.program;
    std::string usage = head, indent(head.size(), ' ');
    size_t lineStart = 0, column = 0;
    for (size_t i = 0; i < count; i++) {
        std::string item = " [" + optionWords(names[i], values[i]) + "]";
        if (usage.size() - lineStart + item.size() > USAGE_WIDTH) {
            usage += "\n";
            lineStart = usage.size();
            usage += indent;
        }
        usage += item;
        size_t width = optionWords(names[i], values[i]).size();
        if (width <= HELP_COLUMN_MOST)
            column = std::max(column, width);
    }
    usage += std::string("\n") + text.summary + "\n";
    for (size_t i = 0; i < count; i++) {
        std::string words = optionWords(names[i], values[i]);
        size_t pad = words.size() < column ? column - words.size() + 2 : 2;
        usage += "  " + words + std::string(pad, ' ') + helps[i] + "\n";
    }
    return usage + text.trailer;
}

std::string vortRefusal(const char *program, const std::string &reason)
{
    return std::string(program) + ": " + reason + "\nTry '" + program + " --help' for the options.\n";
}

bool vortParseNumber(const char *text, double *value)
{
    char *end = nullptr;
    *value = strtod(text, &end);
    return end != text && *end == '\0' && *value < 1e9 && *value > -1e9;
}
