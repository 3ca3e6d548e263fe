// What interface buttons report their id to: the human player, or a sidebar page that holds them.
#pragma once
#include <cstdint>

class CButtonListener {
public:
    virtual ~CButtonListener() = default;
    virtual void OnButtonPressed(int32_t id) { (void)id; }
};
