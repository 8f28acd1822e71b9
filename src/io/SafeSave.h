#pragma once
// Saving without risk to the file being replaced: the new content goes to a
// temporary file in the target's folder, and only a completely written file
// takes the target's place. A failure at any point leaves the old file whole
// and removes the temporary one.
#include <functional>
#include <string>

#include "io/ByteStream.h"

namespace io {

// produce writes the whole content into the sink. Throws platform::FileError:
// "Cannot create file "<target>". <system text>" when the file cannot be
// created or cannot take the target's place (missing folder, no access, held
// open elsewhere, a read-only target: "Access is denied."), "There is not
// enough space on the disk to save "<target>"." when a write finds the disk
// full, "Stream write error" when writing fails otherwise; whatever produce
// throws passes through. The target is always the path the messages name.
void saveFileSafely(const std::string& target, const std::function<void(ByteSink&)>& produce);

}  // namespace io
