// While a game file is read, every computer country looks for its AI file: a dozen names each,
// and nearly all of them end at the same default file. Within that reading each file is looked
// up and read from disk once and kept; outside it every look-up goes to the disk, so that a file
// changed during a game (a modder's, loaded from the console) is read as it is now.
#pragma once

/** Keeps the AI files found and read from its making to its end, then forgets them all. */
class CAIFilesReadOnce {
public:
    CAIFilesReadOnce();
    ~CAIFilesReadOnce();
    CAIFilesReadOnce(const CAIFilesReadOnce&) = delete;
    CAIFilesReadOnce& operator=(const CAIFilesReadOnce&) = delete;

private:
    bool outermost_;
};
