"""The pictures of every scene, one module a scene, each registering its pictures by resource
path (without extension). Folder names that the game's code builds from choice numbers are
fixed; the others are listed in README.md. Importing the package registers them all."""

from . import (decoration, decoration_items, dialogs, eating, loading, main_menu, making,  # noqa: F401
               more_games, particles, screenshot, selection, shell, splash, album)
