// The activity commands of korvane-cli: logging a physical activity into the
// day's energy record and searching the sports and activities dictionary.
#pragma once

namespace korvane::cli {

class TCliArgs;

int RunActivityLog(const TCliArgs &Args);
int RunActivitySearch(const TCliArgs &Args);

} // namespace korvane::cli
