#pragma once
// Where the program's help file is: beside the executable (the build folder), else in the
// installed layout's share folder next to the executable's folder.

#include <string>

namespace platform {

// The path of the help file called name (a plain file name); empty when it is in neither
// place. A name with a '/' is taken as it is when the file exists.
std::string FindHelpFile(const std::string& name);

// The places looked at, in order, for the help file called name.
std::string HelpFilePlaces(const std::string& name);

// A file: address of the absolute path, with a fragment when anchor is not empty.
std::string FileAddress(const std::string& path, const std::string& anchor);

} // namespace platform
