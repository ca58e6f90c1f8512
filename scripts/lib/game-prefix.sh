# SPDX-License-Identifier: MIT
# Sourced by the scripts that open the window: a Wine prefix that holds the
# game's settings, so that the program opens its file selector rather than
# asking where the game is.

# make_game_prefix FOLDER: the prefix in FOLDER, its game folder C:\Game.
make_game_prefix() {
  mkdir -p "$1/drive_c/Game" "$1/dosdevices"
  ln -sfn ../drive_c "$1/dosdevices/c:"
  cat > "$1/user.reg" <<'REG'
WINE REGISTRY Version 2

[Software\\Brelund\\Caldrith] 1700000000
"Location"="C:\\Game"
REG
}
