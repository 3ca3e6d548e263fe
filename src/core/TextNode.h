// A plain binary tree of tags with a text and an id each; the script keywords are kept in one.
#pragma once
#include <cstdint>

class CTextNode {
public:
    CTextNode() = default;
    ~CTextNode();
    CTextNode(const CTextNode&) = delete;
    CTextNode& operator=(const CTextNode&) = delete;

    /** Adds a tag under this node; an equal tag is reported and goes below the first. */
    void Insert(const char* tag, const char* text, int32_t id);
    /** The id of the tag (letter case ignored; of two equal tags the first inserted), or -1. */
    int32_t FindId(const char* tag) const;

    char* tag = nullptr;
    char* text = nullptr;
    CTextNode* lower = nullptr;
    CTextNode* higher = nullptr;
    int32_t id = 0;
};
