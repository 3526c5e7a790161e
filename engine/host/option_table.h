// The command lines of vort and vort-capture as tables: one row per option (its name, the value it
// takes, its line of help, what it sets), from which each program's parser and usage text come.
// Relies on the standard library alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One option of a program whose choices fill a Record. A flag takes no value (value is null) and
// its apply is called with a null text.
template <typename Record>
struct OptionRow {
    const char *name;   // "--mode"
    const char *value;  // the value's name in the usage text ("WxH"); null for a flag
    const char *help;   // one line of the usage text
    // Sets what the option sets; false with the reason in error when the value is refused.
    bool (*apply)(const char *value, Record *record, std::string *error);
};

// A program's rows, in the order its usage text lists them.
template <typename Record>
struct OptionTable {
    const OptionRow<Record> *rows;
    size_t count;
};

// The words around a program's options in its usage text.
struct OptionText {
    const char *program;   // "vort-capture"
    const char *summary;   // the line after the synopsis: what the program does with no options
    const char *trailer;   // lines after the options' help (each ending in a newline), or ""
};

// The synopsis "usage: program [--name VALUE] ..." wrapped at 100 columns, the summary, one line
// per option with its help in a column of its own, and the trailer.
std::string vortOptionUsage(const OptionText &text, const char *const *names, const char *const *values,
                            const char *const *helps, size_t count);

template <typename Record>
std::string vortOptionUsage(const OptionText &text, const OptionTable<Record> &table)
{
    std::vector<const char *> names, values, helps;
    for (size_t i = 0; i < table.count; i++) {
        names.push_back(table.rows[i].name);
        values.push_back(table.rows[i].value);
        helps.push_back(table.rows[i].help);
    }
    return vortOptionUsage(text, names.data(), values.data(), helps.data(), table.count);
}

// The row named name; null when the table has none.
template <typename Record>
const OptionRow<Record> *vortFindOption(const OptionTable<Record> &table, const std::string &name)
{
    for (size_t i = 0; i < table.count; i++)
        if (name == table.rows[i].name)
            return &table.rows[i];
    return nullptr;
}

// Applies argv[1..argc) row by row, in the order given; false with a one-line message in error on
// an unknown option, a missing value or a value the row refuses. What the options mean together is
// the caller's to check afterwards.
template <typename Record>
bool vortApplyOptions(const OptionTable<Record> &table, int argc, char **argv, Record *record, std::string *error)
{
    for (int i = 1; i < argc; i++) {
        std::string name = argv[i];
        const OptionRow<Record> *row = vortFindOption(table, name);
        if (!row) {
            *error = "unknown option " + name;
            return false;
        }
        if (row->value && i + 1 >= argc) {
            *error = "missing value for " + name;
            return false;
        }
        if (!row->apply(row->value ? argv[++i] : nullptr, record, error))
            return false;
    }
    return true;
}

// A whole string read as one number within +-1e9 (so finite, and of a size every option's
// arithmetic takes); false for anything else.
bool vortParseNumber(const char *text, double *value);

// What a program prints on standard error for a refused command line: "program: reason" and one
// line pointing at --help, rather than the whole usage, which would bury the reason.
std::string vortRefusal(const char *program, const std::string &reason);
