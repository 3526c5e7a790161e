// The round trip of a program's option table: every row applies with a sample value of its kind,
// a valued row refuses to go without one, and each option has exactly one line in the usage text
// and an entry in the manual page's OPTIONS. The synopses in the manual pages and the README are
// written from the usage text by scripts/update-synopses.sh, whose --check the e2e tests run.
#pragma once

#include "host/option_table.h"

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
        {"WxH", "640x360"}, {"4:3|16:10|16:9", "16:9"}, {"A", "1"}, {"B", "2"}, {"A:B", "1:2"}, {"DIR", "/tmp"},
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

// Every option the OPTIONS section of a manual page names, "\-\-name" in its roff source, as
// "--name"; the synopsis is left out, since it is written from the usage text.
inline std::set<std::string> manualOptions(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    size_t start = page.find("\n.SH OPTIONS\n");
    std::string roff = start == std::string::npos ? "" : page.substr(start, page.find("\n.SH ", start + 1) - start);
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
        EXPECT_EQ(manual.count(row.name), 1u) << row.name << " not in the OPTIONS of " << manualPath;
    }
}
