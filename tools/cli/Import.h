// korvane-cli import: the files other trackers export, read into the
// account's records as the program's importer does.
#pragma once

namespace korvane::cli {

class TCliArgs;

int RunImport(const TCliArgs &Args);

} // namespace korvane::cli
