// The man page, varlox(6): the options come from the option table, the rest
// is written here.
#include "platform/options.h"

namespace {

// Text as roff reads it literally: backslashes and hyphens escaped, and no
// line that starts with a control character.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

const char* const header = R"(.SH NAME
varlox \- futuristic ship\-racing game
.SH SYNOPSIS
.B varlox
.RI [ OPTION ]...
.br
.B varlox \-\-headless \-\-ticks
.I N
.RI [ OPTION ]...
.SH DESCRIPTION
Varlox is a single\-player racing game: a hovering ship on a road drawn in
pseudo\-3D, against up to four computer\-driven ships, with boosts and a
missile, in ten environments.
Practice races, an infinite race and pursuits; a career of 37 races that
unlocks ships and tracks.
.PP
The game shows the picture of a 240\(mu320 handheld screen (or a smaller
one), scaled by whole factors.
The mouse is the stylus; the arrow keys steer, and the race actions can be
bound to other keys in the game's settings.
.PP
With
.BR \-\-headless ,
the same game runs without a window or a sound device, on a virtual clock,
reading its input from a script and writing screenshots and state dumps:
the same options give byte\-identical pictures.
.SH OPTIONS
)";

const char* const footer = R"(.SH INPUT SCRIPT
Each line of the
.B \-\-input
file is one event before tick
.IR T ;
empty lines and lines starting with # are skipped.
.TP
.IR T " " down | up | press " " KEY
A hardware key goes down, up, or both;
.I KEY
is Up, Down, Left, Right, A, B, C, Start or
.BI vk: N
for any key code
.IR N .
.TP
.IR T " " tap | stylus\-down | stylus\-move | stylus\-up " " "X Y"
The stylus at screen position
.IR X , Y .
.TP
.IR T " " desktop\-key " " NAME
A key of the desktop:
.I NAME
is F1, F2 or F3 (the A, B, C keys), Escape, P, Ctrl+Q, F12, F11, Alt+Enter or
Ctrl+A.
.TP
.IR T " " pad\-button " " "NAME " down | up
A button of the gamepad:
.I NAME
is a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder,
rightshoulder, dpup, dpdown, dpleft, dpright or misc1.
.TP
.IR T " " pad\-axis " " "NAME VALUE"
A stick or trigger of the gamepad:
.I NAME
is leftx, lefty, rightx, righty, lefttrigger or righttrigger;
.I VALUE
is \-32768 to 32767 (triggers 0 to 32767).
.TP
.IR T " " close
The window is closed: the game leaves as its Exit item does.
.TP
.IR T " " focus\-out | focus\-in
The window loses or gets back the focus: a race pauses and resumes.
.TP
.IR T " " deactivate
The handheld's deactivation: the career is saved and the game ends.
.TP
.IR T " " about
The About command.
.SH KEYS
Arrows are the d\-pad, Enter the action key, F1 F2 F3 the A B C keys. Esc
leaves a menu page as its last item does; in a race P or Esc pauses and
resumes. Ctrl+Q quits, saving everything, as closing the window does. F12
saves a screenshot, F11 or Alt+Enter switches full screen.
.SH GAMEPAD
Any gamepad SDL knows drives the game, one at a time: the first plugged in,
or the last one pressed.
In a race the left stick (by how far it is pushed) or the d\-pad steers, the
right trigger or A accelerates, the left trigger or B brakes, X boosts, Y or
the right shoulder fires, Back leaves the race and Start pauses.
In the menus the d\-pad or the stick moves, A activates, B or Back goes back
as Esc does and Start is the action key.
Pad buttons can be bound to the race actions in the game's settings like
keys; a bound button does what it is bound to in races.
The pad rumbles on wall hits, collisions, missile hits and explosions
.RB ( \-\-no\-rumble ,
or rumble=0 in desktop.ini, turns it off).
.SH FILES
.TP
.I Sounds/
The sound effects read from files, in the data folder:
.I ../share/varlox
from the executable's folder when the game is installed (for example
.IR /usr/share/varlox ),
else the executable's own folder.
.TP
.I Musics/
In the data folder, optional: a module named like a built\-in tune
.RI ( mainmenu.tkm ,
.IR course1.tkm ...)
plays instead of it.
.TP
.I career.dat settings.ini
Career progress and settings, in
.I $XDG_DATA_HOME/varlox
(saves found beside the executable move there once), or in the
.B \-\-game\-dir
folder; when that folder cannot be written, in
.I $XDG_DATA_HOME/varlox
again, reading the folder's own saves until the first save.
.TP
.I $XDG_CONFIG_HOME/varlox/desktop.ini
The window's scale, full screen and position, and the gamepad's rumble
.RI ( rumble=0
or 1).
.TP
.I gamecontrollerdb.txt
Gamepad mappings in SDL's format, read from the data folder, the save folder
and
.IR $XDG_CONFIG_HOME/varlox ,
in that order, besides SDL's own list; the environment variable
.B SDL_GAMECONTROLLERCONFIG
adds more and wins over both.
.TP
.I $XDG_PICTURES_DIR/varlox\-YYYYMMDD\-HHMMSS.png
Screenshots (F12); in the data folder when there is no pictures folder.
.SH EXIT STATUS
0 on success, 1 when the game cannot start or a headless output cannot be
written, 2 for a mistake on the command line or in the input script.
)";

} // namespace

std::string manPage(const char* version) {
    std::string out = ".TH VARLOX 6 \"\" \"Varlox ";
    out += version;
    out += "\" \"Games\"\n";
    out += header;
    for (OptionGroup group : {OptionGroup::General, OptionGroup::Window, OptionGroup::Headless}) {
        switch (group) {
        case OptionGroup::General:
            out += ".SS General\n";
            break;
        case OptionGroup::Window:
            out += ".SS Window\n";
            break;
        case OptionGroup::Headless:
            out += ".SS Headless\n";
            break;
        }
        for (int r = 0; r < optionRowCount; ++r) {
            const OptionRow& row = optionRows[r];
            if (row.group != group) {
                continue;
            }
            // Appended piece by piece: GCC 12 at -O3 warns falsely about
            // concatenated temporaries.
            out += ".TP\n\\fB";
            if (row.alias != nullptr) {
                out += roff(row.alias);
                out += "\\fR, \\fB";
            }
            out += roff(row.name);
            out += "\\fR";
            if (row.value != nullptr) {
                out += " \\fI";
                out += roff(row.value);
                out += "\\fR";
            }
            out += '\n';
            out += roff(row.help);
            out += '\n';
        }
    }
    out += footer;
    return out;
}
