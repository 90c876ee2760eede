#pragma once

namespace platform {

// Names the calling thread as the system shows it (at most 15 characters are kept), so
// that a helper thread a job starts for itself tells from the job's own workers.
void NameThisThread(const char* name);

}  // namespace platform
