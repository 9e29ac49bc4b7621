#pragma once
// The sample media written once and shared: every test that runs the stand-in
// server needs the same media files (they depend on the source tables only,
// not on the server's address), and writing them takes seconds. The first
// caller writes them into a folder named after a stamp of the source tables;
// later callers, in this process or others running at the same time, find it
// complete and use it as it stands.

#include <string>

namespace gn::content {

// The stamp of a source folder: a hash of the names and bytes of its JSON
// files and of the media writer's generation, as 16 hex digits.
std::string SampleMediaStamp(const std::string& sourceFolder);

// The folder under `cacheFolder` holding every media file the tables of
// `sourceFolder` name (as WriteSampleMedia writes them), written first when
// it is missing or was left unfinished. Writers wait on a lock file in
// `cacheFolder`; folders of other stamps are removed once a new one is done.
// False with `error` set when the folder cannot be written.
bool SharedSampleMedia(const std::string& cacheFolder, const std::string& sourceFolder, std::string* folder,
                       std::string* error);

}  // namespace gn::content
