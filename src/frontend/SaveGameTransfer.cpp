/*
 * Carries a saved game from the host to one client, one chunk at a time. The sender packs and
 * opens the file and announces its size; the receiver opens its copy and acknowledges, and each
 * acknowledgement draws the next chunk. When the byte count reaches the announced size the
 * receiver unpacks the copy, and the sender ends on the acknowledgement after its last chunk. Both
 * sides know their transfer by the player number in the events.
 */
#include "frontend/SaveGameTransfer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "platform/Files.h"
#include "ui/MessageBox.h"
#include "ui/WindowManager.h"

namespace {
constexpr int32_t kBoxTimeout = 666;
// A chunk event holds its data from byte 14; 14 + 2048 = 2062 is where the player follows, then
// the length at 2066. Sender and receiver both depend on this layout.
constexpr uint32_t kChunkData = 14;
constexpr uint32_t kChunkPlayer = 2062;
constexpr uint32_t kChunkLength = 2066;

CMessageBox* NewBox(const char* key)
{
    const char* shown = TextDB.GetText(key);
    return new CMessageBox(shown ? shown : key, kBoxTimeout);
}

void DeleteBox(CMessageBox*& box)
{
    // The box's destructor takes it out of the window manager.
    delete box;
    box = nullptr;
}

CDirectPlaySession* SessionOr(CDirectPlaySession* given) { return given ? given : DirectPlaySession; }

// The caller gives the event away: without a session it is deleted here.
void SendToAll(CDirectPlaySession* session, CKVEvent* event)
{
    if (session)
        session->Send(event);
    else
        delete event;
}

bool EndsWith(const char* text, const char* tail)
{
    const size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && std::strcmp(text + n - m, tail) == 0;
}
}  // namespace

CSaveGameSender::CSaveGameSender(const char* transferName, uint32_t number, uint8_t compress,
                                 CDirectPlaySession* given)
    : player(number), session(SessionOr(given))
{
    const char* name = transferName ? transferName : "";
    // CompressFile fills in path itself when it succeeds; otherwise the plain file is the one
    // opened.
    if (compress != 1 || !CompressFile(name))
        FormatText(path, sizeof path, "%s.kvg", name);
    file = new CBinaryFile(path, "rb");
    if (file->TakeError()) {
        // Nothing to send: the client hears of an empty file and the first acknowledgement ends it.
        LogDebug("saved game for player %u: cannot open [%s]", static_cast<unsigned>(player), path);
        delete file;
        file = nullptr;
    } else if (file->SeekFromEnd(0)) {
        const int32_t end = file->Tell();
        fileSize = end > 0 ? static_cast<uint32_t>(end) : 0;
        // Back to the start after measuring, or the first chunk would be read from the end.
        file->Seek(0);
    }
    auto* init = new CCatalogueEvent(_CKVEVT_INIT_PACKET_, kSystemReceiver);
    init->SetU32(14, player);
    init->SetU32(18, fileSize);
    SendToAll(session, init);
}

CSaveGameSender::~CSaveGameSender()
{
    DeleteBox(box);
    delete file;
}

void CSaveGameSender::ShowBox(const char* key)
{
    DeleteBox(box);
    box = NewBox(key);
}

bool CSaveGameSender::CompressFile(const char* sourcePath)
{
    ShowBox("BZIP_COMPRESSING_FILE_WAIT");
    // The work below blocks the frame loop: the box is on the screen before it starts.
    for (int i = 0; i < 2 && WindowManager; ++i) {
        WindowManager->Draw(0);
        PresentFrame();
    }
    const bool ok = library.Load() && library.CompressFile(sourcePath, true);
    DeleteBox(box);
    if (!ok) {
        box = NewBox("BZIP_COMPRESSION_FAILED");
        return false;
    }
    FormatText(path, sizeof path, "%s.bz2", sourcePath);
    return true;
}

int32_t CSaveGameSender::HandleEvent(CKVEvent* event)
{
    // Another player's acknowledgement answers 0, so it can be offered to the next sender.
    if (!event || event->GetType() != _CKVEVT_PACKET_RECIVED_ || event->GetU32(14) != player)
        return 0;
    // The end shows only on the acknowledgement after the last chunk: 5000 bytes go out as 2048,
    // 2048 and 904, and the fourth acknowledgement answers 1.
    if (bytesSent >= fileSize || !file) {
        QueueEvent(new CKVEvent14(_CKVEVT_UPDATE_PLAYERS_, kSystemReceiver));
        return 1;
    }
    const uint32_t left = fileSize - bytesSent;
    const uint32_t length = left > kTransferChunkBytes ? kTransferChunkBytes : left;
    CCatalogueEvent chunk(_CKVEVT_PACKET_, kSystemReceiver);
    if (!file->Read(chunk.data + kChunkData, length)) {
        // A file that shrank under us: the client gets what was sent and the transfer ends.
        LogDebug("saved game for player %u: [%s] cannot be read", static_cast<unsigned>(player), path);
        // Lowering the size to what was sent makes any later acknowledgement meet the end test
        // above.
        fileSize = bytesSent;
        QueueEvent(new CKVEvent14(_CKVEVT_UPDATE_PLAYERS_, kSystemReceiver));
        return 1;
    }
    bytesSent += length;
    ++chunksSent;
    chunk.SetU32(kChunkPlayer, player);
    chunk.SetU32(kChunkLength, length);
    // The chunk goes to this one player's network id, while the announcement went through Send;
    // the range test guards the index into players.
    if (session && player < uint32_t(kSessionPlayerSlots)) {
        CNetworkEvent form(chunk);
        session->SendEventToNetworkTo(&form, session->players[player].playerId);
    }
    return 3;
}

CSaveGameReceiver::CSaveGameReceiver(CDirectPlaySession* given) : session(SessionOr(given)) {}

CSaveGameReceiver::~CSaveGameReceiver()
{
    DeleteBox(box);
    delete file;
}

uint32_t CSaveGameReceiver::Percent() const
{
    // The product is taken in 64 bits because 100 times a size above about 42 MB overflows 32; an
    // expected size of 0 gives 0 rather than a division by zero.
    return expectedSize ? static_cast<uint32_t>(uint64_t(bytesReceived) * 100u / expectedSize) : 0;
}

void CSaveGameReceiver::Acknowledge()
{
    auto* ack = new CKVEvent18(_CKVEVT_PACKET_RECIVED_, kSystemReceiver);
    ack->SetU32(14, player);
    SendToAll(session, ack);
}

void CSaveGameReceiver::Fail(const char* why)
{
    LogDebug("saved game transfer failed: %s", why);
    // Leaves file null, which makes HandleEvent pass over the later chunks of this transfer. The
    // file object goes before the removal, as Windows does not normally remove an open file.
    if (file) {
        delete file;
        file = nullptr;
        // A broken copy is never taken for the saved game.
        std::string packed = std::string(writtenBase) + ".bz2";
        plat::RemoveFile(packed.c_str());
    }
    failed = true;
    DeleteBox(box);
    box = NewBox("BZIP_DECOMPRESSION_FAILED");
}

int32_t CSaveGameReceiver::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    if (type == _CKVEVT_INIT_PACKET_) {
        if (event->GetU32(14) != player)
            return 3;
        // A new announcement drops whatever transfer was still open and starts the counts again.
        delete file;
        file = nullptr;
        expectedSize = event->GetU32(18);
        bytesReceived = 0;
        failed = false;
        completed = false;
        // The pending name is the plain file's path: it must hold its extension and name a saved
        // game of ours, and nothing is written anywhere else.
        std::string base;
        // A name such as "Game1.kvg" is handed on as "Game1"; a missing name or another extension
        // leaves base empty, which is refused below.
        if (pendingName && EndsWith(pendingName, ".kvg"))
            base = CBzip2Library::SaveGamePath(std::string(pendingName, std::strlen(pendingName) - 4).c_str());
        // Cleared only after base has its copy, and for a refused name too, so each announcement
        // needs a name set anew.
        if (pendingName)
            pendingName[0] = 0;
        if (base.empty()) {
            Fail("no saved game was asked for");
            Acknowledge();
            return 3;
        }
        // Kept for the later events: Fail and the unpacking both build the file's name from it.
        FormatText(writtenBase, sizeof writtenBase, "%s", base.c_str());
        std::string packed = base + ".bz2";
        file = new CBinaryFile(packed.c_str(), "wb");
        if (file->TakeError()) {
            delete file;
            file = nullptr;
            Fail("the compressed copy cannot be written");
        }
        Acknowledge();
        return 3;
    }
    if (type == _CKVEVT_PACKET_) {
        if (event->GetU32(kChunkPlayer) != player || !file)
            return 3;
        const uint32_t length = event->GetU32(kChunkLength);
        // The length comes from the network and sets how much is read out of the event, so it is
        // checked before the write. The sum is taken in 64 bits so that it cannot wrap round and
        // pass.
        if (length < 1 || length > kTransferChunkBytes || uint64_t(bytesReceived) + length > expectedSize) {
            Fail("a chunk of a wrong length");
            Acknowledge();
            return 3;
        }
        if (!file->Write(event->data + kChunkData, length)) {
            Fail("the compressed copy cannot be written");
            Acknowledge();
            return 3;
        }
        bytesReceived += length;
        if (bytesReceived == expectedSize) {
            // Closed before unpacking, because the library opens the copy by its name and needs
            // all of it written.
            delete file;
            file = nullptr;
            if (DecompressFile(writtenBase))
                completed = true;
        }
        // After the last chunk this lets the sender finish, whether or not the unpacking worked.
        Acknowledge();
        return 3;
    }
    return 0;
}

bool CSaveGameReceiver::DecompressFile(const char* base)
{
    // The library unpacks only a bzip2 stream, and never to more than the host announced.
    const bool ok = library.Load() && library.DecompressFile(base, plainSize);
    // Does its own clean-up because file is already null after the last chunk, and Fail removes
    // the copy only while file is set.
    if (!ok) {
        plat::RemoveFile((std::string(base) + ".bz2").c_str());
        failed = true;
        DeleteBox(box);
        box = NewBox("BZIP_DECOMPRESSION_FAILED");
    }
    return ok;
}
