// The generators' record of their own files: a fingerprint of each file (size and 64-bit FNV-1a
// hash of its bytes), saved through a temporary file so an interrupted build never leaves half a
// record.
#include "tools/build_record.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <stdexcept>

// Decides whether a generated file may replace the one in the folder by comparing "size hash"
// strings: the file there now, the new one and the recorded one. openBuildRecord loads the
// recorded strings; placeWrittenFile compares, renames, then has saveRecord rewrite the whole
// record. Saving and loading must agree on the line format, or the generator's own files would
// look foreign.
static std::string recordPath(const BuildRecord &record)
{
    return record.folder + "/." + record.generator + "-files";
}

// "size hash" of the file, or "" when it cannot be read.
static std::string fingerprint(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "";
    uint64_t hash = 0xcbf29ce484222325ull, size = 0;
    char buffer[65536];
    // A short last chunk makes read fail with gcount still positive: 70000 bytes come as 65536,
    // then 4464 through the second test.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); i++)
            hash = (hash ^ (unsigned char)buffer[i]) * 0x100000001b3ull;
        size += (uint64_t)file.gcount();
    }
    char text[64];
    snprintf(text, sizeof text, "%" PRIu64 " %016" PRIx64, size, hash);
    return text;
}

BuildRecord openBuildRecord(const std::string &folder, const std::string &generator)
{
    BuildRecord record{folder, generator, {}};
    std::ifstream file(recordPath(record));
    std::string size, hash, name;
    // The name runs to the end of the line, so it may contain spaces; ws drops the separator
    // before it.
    while (file >> size >> hash && std::getline(file >> std::ws, name))
        record.written[name] = size + " " + hash;
    return record;
}

static void saveRecord(const BuildRecord &record)
{
    std::string path = recordPath(record), temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto &entry : record.written)
            file << entry.second << " " << entry.first << "\n";
        // Checked before the rename, so a failed write leaves the previous record in place.
        if (!file.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
}

bool placeWrittenFile(BuildRecord *record, const std::string &name, const std::string &temporary)
{
    std::string path = record->folder + "/" + name;
    std::string now = fingerprint(path), fresh = fingerprint(temporary);
    auto entry = record->written.find(name);
    // Equal bytes also cover a run stopped between the rename and saveRecord: the entry is stale,
    // yet a rerun with the same output still owns the file.
    bool own = now.empty() || now == fresh || (entry != record->written.end() && entry->second == now);
    if (!own) {
        std::remove(temporary.c_str());
        fprintf(stderr, "%s: keeping %s: it was not written by the build (remove it to have the stand-in again)\n",
                record->generator.c_str(), path.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
    record->written[name] = fresh;
    saveRecord(*record);
    return true;
}
