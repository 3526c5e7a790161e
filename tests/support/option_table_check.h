// The round trip of a program's option table: every row applies with a sample value of its kind,
// a valued row refuses to go without one, and each option has exactly one line in the usage text,
// an entry in the manual page and a place in the README's synopsis.
#pragma once

#include "program/option_table.h"

#include <fstream>
#include <gtest/gtest.h>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A value each kind of option accepts, by the name the usage text gives it. A row whose value has
// no sample here fails the check: add one when adding a new kind of value.
inline const std::map<std::string, std::string> &optionSamples()
{
    static const std::map<std::string, std::string> samples = {
        {"WxH", "640x360"}, {"R", "16:9"}, {"A", "1"}, {"B", "2"}, {"A:B", "1:2"}, {"DIR", "/tmp"},
        {"N", "30"}, {"P", "0.25"}, {"T[,T...]", "1,2.5"}, {"DIR|FILE.mp4|FILE.mkv", "frames"},
        {"FILE.csv", "t.csv"}, {"FILE.png", "s.png"}, {"auto|S", "0.5"}, {"I-J", "0-9"},
    };
    return samples;
}

// Lines of the usage text that begin with "  --name ".
inline int usageLinesOf(const std::string &usage, const std::string &name)
{
    std::istringstream in(usage);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        lines += line.rfind("  " + name + " ", 0) == 0;
    return lines;
}

// Every option a manual page names, "\-\-name" in its roff source, as "--name".
inline std::set<std::string> manualOptions(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string roff = text.str();
    std::set<std::string> names;
    for (size_t at = roff.find("\\-\\-"); at != std::string::npos; at = roff.find("\\-\\-", at + 4)) {
        size_t end = at + 4;
        while (end < roff.size() && (islower((unsigned char)roff[end]) || roff[end] == '-'))
            end++;
        names.insert("--" + roff.substr(at + 4, end - at - 4));
    }
    return names;
}

template <typename Record>
void expectOptionTableRoundTrip(const OptionTable<Record> &table, const std::string &usage,
                                const std::string &manualPath)
{
    std::set<std::string> manual = manualOptions(manualPath);
    ASSERT_FALSE(manual.empty()) << manualPath;
    for (size_t i = 0; i < table.count; i++) {
        const OptionRow<Record> &row = table.rows[i];
        std::vector<std::string> words{"program", row.name};
        if (row.value) {
            auto sample = optionSamples().find(row.value);
            ASSERT_NE(sample, optionSamples().end()) << row.name << " takes " << row.value << ", which has no sample";
            words.push_back(sample->second);
        }
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        Record record;
        std::string error;
        EXPECT_TRUE(vortApplyOptions(table, (int)argv.size(), argv.data(), &record, &error)) << row.name << ": " << error;
        if (row.value) {
            Record bare;
            EXPECT_FALSE(vortApplyOptions(table, 2, argv.data(), &bare, &error)) << row.name;
            EXPECT_EQ(error, std::string("missing value for ") + row.name);
        }
        EXPECT_EQ(usageLinesOf(usage, row.name), 1) << row.name;
        std::string item = std::string("[") + row.name + (row.value ? std::string(" ") + row.value : "") + "]";
        EXPECT_NE(usage.find(item), std::string::npos) << item << " not in the synopsis";
        EXPECT_EQ(manual.count(row.name), 1u) << row.name << " not in " << manualPath;
    }
}

// The README's synopsis of program: the indented block that begins "    build/<program> [", up to
// the first line that is not indented; empty when there is none.
inline std::string readmeSynopsis(const std::string &readmePath, const std::string &program)
{
    std::ifstream in(readmePath);
    std::string synopsis;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!inside && line.rfind("    build/" + program + " [", 0) == 0)
            inside = true;
        else if (inside && line.rfind("    ", 0) != 0)
            break;
        if (inside)
            synopsis += line + "\n";
    }
    return synopsis;
}

// Every option of the table stands in the README's synopsis of program as a whole word, opening a
// bracket or following a "| " of alternatives.
template <typename Record>
void expectReadmeSynopsisLists(const OptionTable<Record> &table, const std::string &readmePath,
                               const std::string &program)
{
    std::string synopsis = readmeSynopsis(readmePath, program);
    ASSERT_FALSE(synopsis.empty()) << "no synopsis of " << program << " in " << readmePath;
    for (size_t i = 0; i < table.count; i++) {
        std::string name = table.rows[i].name;
        bool found = false;
        for (size_t at = synopsis.find(name); at != std::string::npos && !found; at = synopsis.find(name, at + 1)) {
            char after = at + name.size() < synopsis.size() ? synopsis[at + name.size()] : ' ';
            bool opens = synopsis[at - 1] == '[' || (at >= 2 && synopsis.compare(at - 2, 2, "| ") == 0);
            found = opens && (after == ' ' || after == ']');
        }
        EXPECT_TRUE(found) << name << " not in the README's synopsis of " << program;
    }
}
