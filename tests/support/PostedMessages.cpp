/*
 * Gathers posted game messages in one process-wide list through a watcher callback; nothing here
 * empties it, so entries stay until a caller clears them through the returned reference.
 */
#include "support/PostedMessages.h"

#include "engine/GameMessages.h"

namespace qvtest {
namespace {
std::vector<PostedMessage> posted;

void Record(const CGameMessages::Posted& post)
{
    PostedMessage m;
    m.number = post.type;
    m.country = post.country;
    for (int32_t i = 0; i < post.count; ++i)
        m.texts.emplace_back(post.args[i] ? post.args[i] : "");
    // Only -1 means no province; 0 still makes a province id.
    m.target = post.province != -1 ? CObjectId(kKindProvince, static_cast<uint32_t>(post.province)) : post.object;
    posted.push_back(std::move(m));
}
}  // namespace

std::vector<PostedMessage>& PostedMessages()
{
    CGameMessages::watcher = Record;
    return posted;
}
}  // namespace qvtest
