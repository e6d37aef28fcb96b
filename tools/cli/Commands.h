// The commands of korvane-cli. Each checks its command line, opens what it
// needs and returns the exit status; failures are TCliError.
#pragma once

namespace korvane::cli {

class TCliArgs;

int RunUsers(const TCliArgs &Args);
int RunDay(const TCliArgs &Args);
int RunWeek(const TCliArgs &Args);
int RunWeighIn(const TCliArgs &Args);
int RunExport(const TCliArgs &Args);
int RunBackup(const TCliArgs &Args);
int RunVerify(const TCliArgs &Args);

} // namespace korvane::cli
