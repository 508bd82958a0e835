#include "output/ps_prolog.h"

// Some lines end with a blank that printers have always been sent. Each such
// blank stands right before a closing )" so that no editor trims it; the
// next piece begins with that line's line feed.

// ReEncode copies a base font without its FID, replaces the listed codes of
// its encoding and defines the copy under a new name. dosfont lists the PC
// characters of codes 128 to 175 and 225. The page operators: f ends a page
// (it restores the state its page setup saved, then shows the page), g draws
// one indentation tick n cells on, m, s and sh are moveto, stroke and show,
// prop and fixed select the fonts. The dictionary holds one entry more than
// the prolog defines: PageState, which each page setup defines anew.
const char kPsProlog[] = R"(%%BeginProlog
/SaveState save def
13 dict begin
/bd  {bind def} bind def
/reencodedict 12 dict def
/ReEncode
{  reencodedict begin
   /newcodesandnames exch def
   /newfontname      exch def
   /basefontname     exch def
   /basefontdict  basefontname findfont       def
   /newfont       basefontdict maxlength dict def
   basefontdict
      { exch dup /FID ne
        { dup /Encoding eq
           { exch dup length array copy newfont 3 1 roll put }
           { exch                       newfont 3 1 roll put }
           ifelse
        }
        {pop pop}
        ifelse
      } forall
   newfont /FontName newfontname put
   newcodesandnames aload pop
   newcodesandnames length 2 idiv
      {newfont /Encoding get 3 1 roll put}
      repeat
   newfontname newfont definefont pop
   end
} def
/dosfont [
16#80 /Ccedilla
16#81 /udieresis )"
                         R"(
16#82 /eacute
16#83 /acircumflex
16#84 /adieresis
16#85 /agrave
16#86 /aring
16#87 /ccedilla
16#88 /ecircumflex
16#89 /edieresis
16#8A /egrave
16#8B /idieresis
16#8C /icircumflex
16#8D /igrave
16#8E /Adieresis
16#8F /Aring
16#90 /Eacute
16#91 /ae
16#92 /AE
16#93 /ocircumflex
16#94 /odieresis
16#95 /ograve
16#96 /ucircumflex
16#97 /ugrave
16#98 /ydieresis
16#99 /Odieresis
16#9A /Udieresis
16#9B /cent
16#9C /sterling
16#9D /yen
16#9E /P
16#9F /florin
16#A0 /aacute
16#A1 /iacute
16#A2 /oacute
16#A3 /uacute
16#A4 /ntilde
16#A5 /Ntilde
16#A6 /ordfeminine
16#A7 /ordmasculine
16#A8 /questiondown
16#A9 /space
16#AA /space
16#AB /space
16#AC /space
16#AD /exclamdown
16#AE /guillemotleft
16#AF /guillemotright
16#E1 /germandbls
] def
/f   {PageState restore showpage} bd
/g   {13 mul 0 rmoveto 0 1 rlineto 0 -1 rmoveto} bd
/m   {moveto} bd
/s   {stroke} bd
/sh  {show}   bd
/rs  {0 1 rlineto stroke} bd
/prop  {/PropDos  findfont  24.5             scalefont setfont} bd
/fixed {/FixedDos findfont [21.68 0 0 27 0 0] makefont setfont} bd
%%EndProlog
)";

// What every page shares and no page changes: the re-encoded fonts.
const char kPsSetup[] = R"(/Helvetica    /PropDos   dosfont ReEncode
/Courier-Bold /FixedDos  dosfont ReEncode
)";

// The start of every page setup: the state the page's f restores is saved
// first; then the unit becomes one dot (0.24 point), and lines are 1 dot
// wide with butt ends.
const char kPsPageSetup[] = R"(%%BeginPageSetup
/PageState save def
0.24 0.24 scale 1 setlinewidth 0 setlinecap
)";
