#pragma once

// The report of a failure that recognition or the action interpreter caught.

#include <cstdint>
#include <string>

namespace tralvex {

// A 2056 becomes an "exc" event on an emptied queue; any other failure ends
// the text (and stops processing unless it is a 2048), shown in a message box.
void CatchReport(std::int32_t number, const std::string& description, const std::string& detail,
                 const std::string& procedure);

}  // namespace tralvex
