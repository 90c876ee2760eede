#pragma once

namespace settings {

// Which copy of a file's settings to read: the current values, or the factory values
// some files keep beside them for the restore-defaults buttons.
enum class SettingsSource { Current, Factory };

}  // namespace settings
