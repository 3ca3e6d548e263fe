#include "ui/MessageBox.h"

#include "core/TextDB.h"

int32_t MessageBoxesOpened = 0;
CMessageBox* OpenMessageBox = nullptr;

CMessageBox::CMessageBox(const char* boxText, int32_t boxParameter)
    : text(boxText ? boxText : ""), parameter(boxParameter)
{
    ++MessageBoxesOpened;
}

void ShowMessageBoxText(const char* key)
{
    const char* text = TextDB.GetText(key);
    delete OpenMessageBox;
    OpenMessageBox = new CMessageBox(text ? text : key, 0);
}
