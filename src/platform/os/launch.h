#pragma once
// Finding and starting outside programs (browsers, helpers) with a list of arguments.
// Nothing goes through a shell, so arguments are passed exactly as given.
#include <string>
#include <vector>

namespace plat {

// Starts `program` detached with `args`; false when it could not be started.
bool LaunchProgram(const std::string& program, const std::vector<std::string>& args);

// Searches PATH for `program`; empty when it is not there.
std::string FindProgramOnPath(const std::string& program);

}  // namespace plat
