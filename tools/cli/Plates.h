// korvane-cli plates: the plate calculator on the command line.
#pragma once

namespace korvane::cli {

class TCliArgs;

int RunPlates(const TCliArgs &Args);

} // namespace korvane::cli
