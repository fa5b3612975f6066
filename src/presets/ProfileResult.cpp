/*
 * Turns the result of reading or writing a profile into one English line; for a wrong model or a
 * bad item, the result's detail is added.
 */
#include "ProfileResult.h"

#include "ProductInfo.h"

namespace dravo {

std::string describe(const ProfileResult& result)
{
    switch (result.status) {
    case ProfileStatus::Ok: return "ok";
    case ProfileStatus::CannotOpen: return "cannot open or read the file";
    case ProfileStatus::TooLarge:
        return "the file is larger than 16 MiB, too large for a profile";
    case ProfileStatus::NotJson: return "the file is not a profile (not JSON text)";
    case ProfileStatus::WrongModel:
        // The found model appears in parentheses only when detail is set: detail "X" gives
        // "...another model (X), not the " followed by kModelName.
        return "the profile is for another model" + (result.detail.empty() ? "" : " (" + result.detail + ")") +
               ", not the " + kModelName;
    case ProfileStatus::InvalidItem:
        return "damaged profile: item \"" + result.detail + "\" is missing, mistyped or out of range";
    case ProfileStatus::CannotCreate: return "cannot create the file";
    }
    // Reached only for a status value outside the enum, since each listed case returns.
    return "unknown failure";
}

} // namespace dravo
