#pragma once
// The line protocol between the report object's Word bridge and the office
// helper process: one compact JSON object per line, UTF-8. Requests carry an
// "id" their reply repeats; events carry "event" and no id.

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace ky::word {

// The request operations.
namespace op {
inline constexpr char open[] = "open";          // path, replace: [[search, text]...] → name
inline constexpr char activate[] = "activate";  // frame shown, maximised, in front
inline constexpr char save[] = "save";          // the document stored as a user's save would
inline constexpr char close[] = "close";        // the document closed as a user would
inline constexpr char text[] = "text";          // path → text of body, tables, headers, footers
inline constexpr char quit[] = "quit";          // the office ended, then the helper
}  // namespace op

// The events.
namespace ev {
inline constexpr char saved[] = "saved";    // path (the stored file), pages, name, next (the new file)
inline constexpr char closed[] = "closed";  // the document was closed
inline constexpr char ended[] = "ended";    // the office process is gone
}  // namespace ev

QByteArray encodeLine(const QJsonObject& message);
// Nothing for a line that is not a JSON object.
std::optional<QJsonObject> decodeLine(const QByteArray& line);

}  // namespace ky::word
