"""The PC colours and what a terminal given the entries of the 256-colour table shows for them:
the fixed entries 16..255 nearest each, which themes leave alone."""

# The 16 colours as a PC's colour card shows them.
PC_RGB = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
CUBE_LEVELS = [0, 95, 135, 175, 215, 255]


def table_entry_rgb(entry):
    """Entries 16..255: a 6x6x6 cube of CUBE_LEVELS, then 24 greys from 8 to 238."""
    if entry >= 232:
        level = 8 + 10 * (entry - 232)
        return (level, level, level)
    cube = entry - 16
    return (CUBE_LEVELS[cube // 36], CUBE_LEVELS[cube // 6 % 6], CUBE_LEVELS[cube % 6])


def nearest_table_rgb(rgb):
    """The colour of the entry nearest `rgb` (least squared distance, the lower entry on a tie)."""
    def distance(entry):
        return sum((a - b) ** 2 for a, b in zip(table_entry_rgb(entry), rgb))
    return table_entry_rgb(min(range(16, 256), key=distance))


# What each PC colour shows as, by its number.
PC_TABLE_RGB = [nearest_table_rgb(rgb) for rgb in PC_RGB]
