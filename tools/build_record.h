// The record a generator keeps of the files it wrote into a folder: a hidden file there
// (".<generator>-files"), one line per file with its size, content hash and name. A rerun replaces
// the generator's own files and leaves alone any file someone else put in their place.
#pragma once

#include <map>
#include <string>

struct BuildRecord {
    std::string folder;
    std::string generator;
    std::map<std::string, std::string> written;  // file name -> "size hash" when written
};

// Reads the generator's record of the folder; an empty record when there is none yet.
BuildRecord openBuildRecord(const std::string &folder, const std::string &generator);

// Puts the file just written at temporary in place of the folder's file name when that file is
// the generator's own: missing, still as the record says it was written, or holding the very same
// bytes (a file from before the record was kept). Otherwise removes temporary, says on standard
// error that the file is kept, and returns false. Throws std::runtime_error when the file cannot
// be put in place or the record cannot be saved.
bool placeWrittenFile(BuildRecord *record, const std::string &name, const std::string &temporary);
