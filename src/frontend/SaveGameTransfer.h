// A saved game carried from the host to one client over the game's own events: compressed with
// bzip2 and sent 2048 bytes at a time, one chunk for each acknowledgement.
#pragma once
#include <cstdint>

#include "core/Bzip2Library.h"

class CBinaryFile;
class CDirectPlaySession;
class CKVEvent;
class CMessageBox;

inline constexpr uint32_t kTransferChunkBytes = 2048;

/** The host's side for one client: made on the client's request, deleted when it answers 1. */
class CSaveGameSender {
public:
    /** Compresses (compress 1) and opens the file, then announces its size to the client. */
    CSaveGameSender(const char* transferName, uint32_t player, uint8_t compress,
                    CDirectPlaySession* session = nullptr);
    virtual ~CSaveGameSender();
    CSaveGameSender(const CSaveGameSender&) = delete;
    CSaveGameSender& operator=(const CSaveGameSender&) = delete;

    /** 0 not for this sender, 3 a chunk went out, 1 the transfer is complete. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** The source path without extension becomes its ".bz2"; true when that is ready to send. */
    bool CompressFile(const char* sourcePath);

    uint32_t fileSize = 0;
    uint32_t bytesSent = 0;
    CBzip2Library library;
    char path[512] = {};
    uint32_t player = 0;
    CBinaryFile* file = nullptr;
    CMessageBox* box = nullptr;
    /** Chunks sent, for tests and the log. */
    uint32_t chunksSent = 0;

private:
    void ShowBox(const char* key);
    CDirectPlaySession* session;
};

/** The client's side: writes what the host sends for this client and unpacks it when complete. */
class CSaveGameReceiver {
public:
    explicit CSaveGameReceiver(CDirectPlaySession* session = nullptr);
    virtual ~CSaveGameReceiver();
    CSaveGameReceiver(const CSaveGameReceiver&) = delete;
    CSaveGameReceiver& operator=(const CSaveGameReceiver&) = delete;

    /** 3 for every announcement and chunk of a transfer (whoever it is for), 0 for the rest. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** The ".bz2" at that path (without extension) becomes the saved game; true on success. */
    bool DecompressFile(const char* path);

    /** The received share in percent, for the progress line. */
    uint32_t Percent() const;
    bool Receiving() const { return file != nullptr; }

    uint32_t expectedSize = 0;
    uint32_t bytesReceived = 0;
    CBzip2Library library;
    CBinaryFile* file = nullptr;
    CMessageBox* box = nullptr;
    /** The client's player number: only its transfers are taken. */
    uint32_t player = 0;
    /** The pending transfer name (the plain file's path with its extension), emptied once taken. */
    char* pendingName = nullptr;
    /** The size the host announced for the plain file: no stream unpacks to more. */
    uint64_t plainSize = 0;
    /** Set by a transfer that failed, cleared by a new one; the last one's result otherwise. */
    bool failed = false;
    bool completed = false;

private:
    void Fail(const char* why);
    void Acknowledge();
    CDirectPlaySession* session;
    char writtenBase[320] = {};  // the path without extension of the file being written
};
