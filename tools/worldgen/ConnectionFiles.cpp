// The network pages' pictures and texts: the boxes of the connection pages, and the keys of the
// connection pages, the network set-up pages and the saved-game transfer.
#include <cstdint>
#include <string>

#include "BmpWriter.h"

namespace {
using bmpwriter::Canvas;
using bmpwriter::Rgb;

bool Box(const std::string& path, int32_t w, int32_t h)
{
    Canvas c(w, h, Rgb{44, 56, 76});
    c.Rect(0, 0, w, 22, Rgb{28, 38, 58});
    c.Outline(0, 0, w, h, Rgb{212, 176, 84});
    // The field the edit box writes into.
    c.Rect(26, 34, 26 + 124, 34 + 24, Rgb{214, 214, 200});
    return c.SaveAs(path);
}

std::string Row(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}
}  // namespace

bool WriteConnectionPictures()
{
    bool ok = Box("gfx/interface/frontend/box_doublesize.bmp", 480, 240);
    ok = Box("gfx/interface/frontend/box_triplesize.bmp", 720, 360) && ok;
    return ok;
}

std::string ConnectionTexts()
{
    std::string t;
    t += Row("FECONNBTN_IPX", "Local network");
    t += Row("FECONNBTN_TCPIP", "Internet (TCP/IP)");
    t += Row("FECONN_ENTERNAME", "Your name");
    t += Row("FETCPIPXBTN_HOST", "Host a game");
    t += Row("FETCPIPXBTN_JOIN", "Join the game");
    t += Row("FETCPIPX_CHOOSEGAME", "Games found");
    t += Row("FETCPIPX_IPADDRESS", "Address of the host");
    t += Row("FETCP_FAIL", "No game found");
    t += Row("FETCP_FAILTEXT", "No game answered at %s.");
    t += Row("KN_WRONG_VERSION", "The game found is of another version.");
    t += Row("FEBTN_BAN", "Ban");
    t += Row("BZIP_COMPRESSING_FILE_WAIT", "Packing the saved game, please wait");
    t += Row("BZIP_COMPRESSION_FAILED", "The saved game could not be packed; it is sent as it is.");
    t += Row("BZIP_DECOMPRESSION_FAILED", "The saved game received could not be unpacked.");
    return t;
}
