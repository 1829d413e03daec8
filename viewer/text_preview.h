// korvaview's page and image of a source held in memory, such as an
// editor's unsaved text, with its includes from a file system that may hold
// unsaved ones too: the bytes korvaview writes of that text saved.
#pragma once

#include <string>
#include <string_view>

#include "viewer/preview_options.h"

class FileSystem;

// The page that `korvaview --source --html` writes of the source `text`
// saved as options.files[0], the one name in them, with its includes from
// `files`, found as the compile's current folder decides; within
// --max-output. False with the reason in *error. A font left for one of the
// system's, and an include not found, are not told: an editor's own checks
// tell of them.
bool PreviewPage(std::string_view text, const PreviewOptions& options, FileSystem* files,
                 std::string* page, std::string* error);

// The same for the image of `korvaview --source --png`, within
// --max-pixels.
bool PreviewImage(std::string_view text, const PreviewOptions& options, FileSystem* files,
                  std::string* png, std::string* error);
