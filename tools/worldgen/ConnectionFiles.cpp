// The network pages' pictures and texts: the boxes of the connection pages, and the keys of the
// connection pages, the network set-up pages and the saved-game transfer.
#include <cstdint>
#include <string>

#include "BmpWriter.h"

namespace {
using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Draws the connection boxes as bitmaps and builds the text rows of the network pages. A picture
// is saved as soon as it is drawn, and the bool that comes back tells whether the saving worked.
// The texts touch no file: they are joined into one string and handed to the caller. The two
// halves share no state and can be called in either order. A box must be at least 150 by 58, or
// its edit field would not fit inside it.
bool Box(const std::string& path, int32_t w, int32_t h)
{
    Canvas c(w, h, Rgb{44, 56, 76});
    c.Rect(0, 0, w, 22, Rgb{28, 38, 58});
    // Drawn after the dark band, which starts at the same corner and would otherwise cover the
    // gold edge along the top and down the first 22 rows of both sides.
    c.Outline(0, 0, w, h, Rgb{212, 176, 84});
    // The field the edit box writes into.
    c.Rect(26, 34, 26 + 124, 34 + 24, Rgb{214, 214, 200});
    return c.SaveAs(path);
}

// Builds one line of the text table: the key, then the same text for each of the ten languages.
// Row("FEBTN_BAN", "Ban") starts with FEBTN_BAN;Ban;Ban and holds Ban ten times in all.
std::string Row(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    // The line break belongs to the row, so rows can be joined with nothing between them.
    return row + ";\n";
}
}  // namespace

bool WriteConnectionPictures()
{
    bool ok = Box("gfx/interface/frontend/box_doublesize.bmp", 480, 240);
    // Box stands before ok so that the second picture is still written when the first one failed;
    // with ok in front, && would skip the call.
    ok = Box("gfx/interface/frontend/box_triplesize.bmp", 720, 360) && ok;
    return ok;
}

// Returns bare rows without a heading or an end line, so they can be set among the other rows of a
// table.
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
    // Row fills in nothing: the %s goes into the table as it stands.
    t += Row("FETCP_FAILTEXT", "No game answered at %s.");
    t += Row("KN_WRONG_VERSION", "The game found is of another version.");
    t += Row("FEBTN_BAN", "Ban");
    // The lobby screen.
    t += Row("FECONNBTN_LOBBY", "Online lobby");
    t += Row("KN_NAME", "Quorvane lobby");
    t += Row("KN_GAME_NAME", "Quorvane");
    t += Row("KN_NO_CHANNEL", "No channel");
    t += Row("KN_NOT_CREATE_CONNECT_THREAD", "The lobby could not start connecting.");
    t += Row("KN_NOT_CREATE_STATUS_THREAD", "The lobby cannot show its progress.");
    t += Row("KN_GETTING_CHANNEL_LIST", "Asking for the channels...");
    t += Row("KN_NO_NAME_SERVER", "The lobby service cannot be reached.");
    t += Row("KN_CHOOSE_CHANNEL", "Choose a channel.");
    t += Row("KN_CHANGING_CHANNEL", "Changing the channel...");
    t += Row("KN_GAME_CHANNEL_FOUND", "Channel found.");
    t += Row("KN_GAME_NOT_FOUND", "The lobby service does not know this game.");
    t += Row("KN_CHANNEL_NOT_FOUND", "The channel does not exist.");
    t += Row("KN_SERVER_TIMED_OUT", "The channel server did not answer in time.");
    t += Row("KN_CONNECTION_BROKE", "The connection to the channel broke.");
    t += Row("KN_NO_CONNECTION", "No connection to the channel.");
    t += Row("KN_ERROR_RPC_THREAD", "The lobby could not start its connection.");
    t += Row("KN_PLAYER_LOGGED_IN_TO_CHANNEL", "has joined the channel.");
    t += Row("KN_USER_LEFT_CHANNEL", "has left the channel.");
    t += Row("KN_HOST_GAME_NAME", "'s game");
    // The space at the end is part of the text and is kept in all ten columns, so that a name can
    // follow directly.
    t += Row("KN_GAME_STARTED_WITH_NAME", "hosts the game ");
    t += Row("KN_WRONG_PASSWORD", "The password is wrong.");
    t += Row("KN_VERSION", "Version: ");
    t += Row("KN_GAME_INFO_HOSTED_BY", "Hosted by ");
    t += Row("KN_GAME_INFO_PLAYERS", "Players:");
    t += Row("KN_GAME_EXISTS", "A game of that name exists.");
    t += Row("KN_GAME_LIMIT_REACHED", "No more games can be hosted in this channel.");
    t += Row("KN_GAME_FULL", "The game is full.");
    t += Row("KN_GAME_JOINED_FAILED_NOT_EXIST", "The game does not exist any more.");
    t += Row("KN_USER_EXISTS_CHANNEL", "Somebody of your name is in this channel already.");
    t += Row("KN_GAME_LEAVE_HOST", "You host the game.");
    t += Row("KN_RPC_UPDATE_MESSAGE_GAME_FORCE_LEAVE", "The host has left; the game is closed.");
    t += Row("KN_RPC_UPDATE_MESSAGE_GAME_LAUNCH", "The game starts at ");
    t += Row("KELVONET_CHAT_HEADLINE", "Chat");
    t += Row("KELVONET_PLAYER_LIST_HEADLINE", "Players");
    t += Row("KELVONET_CURRENT_GAMES_HEADLINE", "Games");
    t += Row("KELVONET_GAME_INFO", "Game");
    t += Row("BZIP_COMPRESSING_FILE_WAIT", "Packing the saved game, please wait");
    t += Row("BZIP_COMPRESSION_FAILED", "The saved game could not be packed; it is sent as it is.");
    t += Row("BZIP_DECOMPRESSION_FAILED", "The saved game received could not be unpacked.");
    return t;
}
