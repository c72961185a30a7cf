// output_file.h - where --fix writes: a file that is never the list, or standard output.
#pragma once

#include <cstdio>
#include <string>

namespace quorvel::probe::fix {

// Whether the two paths name one file (the same file by its identity: a second name, a
// link or another spelling of the path included). False when either does not exist.
bool SameFile(const std::string &a, const std::string &b);

// fopen(path, "wb") for a UTF-8 path; errno is set on failure.
std::FILE *OpenForWriting(const std::string &path);

// Standard output for bytes: no line-end translation on Windows.
std::FILE *BinaryStandardOutput();

// A new, empty file for this run's own use, and its path; nullptr when none can be made.
std::FILE *OpenTemporary(std::string *path);

// Removes a file by its UTF-8 path.
void RemoveFile(const std::string &path);

}  // namespace quorvel::probe::fix
