"""An X window dump (xwd's format) as rows of pixels and their colours. Takes the true-colour
dumps of 24 and 32 bits a pixel that an X server of 24-bit depth gives; any other kind of dump is
refused."""
import array
import struct
import sys

HEADER_FIELDS = 25  # 32-bit big-endian fields, then the window's name up to header_size
TRUE_COLOR, DIRECT_COLOR = 4, 5
MSB_FIRST = 1


def shift_and_width(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, (mask >> shift).bit_length()


def channel(pixel, mask):
    shift, width = shift_and_width(mask)
    value = (pixel & mask) >> shift
    return value * 255 // ((1 << width) - 1)


class Dump:
    """`rows[y][x]` is the pixel's value; colour() names it as #RRGGBB."""

    def __init__(self, dump, program):
        if len(dump) < HEADER_FIELDS * 4:
            sys.exit(f"{program}: no window dump on standard input")
        fields = struct.unpack(">25I", dump[: HEADER_FIELDS * 4])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line, visual = fields[7], fields[11], fields[12], fields[13]
        self.masks, colour_entries = fields[14:17], fields[19]
        if visual not in (TRUE_COLOR, DIRECT_COLOR) or bits_per_pixel not in (24, 32):
            sys.exit(f"{program}: a dump of visual class {visual} at {bits_per_pixel} bits a pixel")
        pixels_start = header_size + colour_entries * 12
        if len(dump) < pixels_start + self.height * bytes_per_line:
            sys.exit(f"{program}: the dump is cut short")
        step = bits_per_pixel // 8
        order = "big" if byte_order == MSB_FIRST else "little"
        self.rows = []
        for row in range(self.height):
            start = pixels_start + row * bytes_per_line
            line = dump[start : start + self.width * step]
            if step == 4:
                values = array.array("I", line)
                if (sys.byteorder == "big") != (order == "big"):
                    values.byteswap()
            else:
                values = [int.from_bytes(line[i : i + 3], order) for i in range(0, len(line), 3)]
            self.rows.append(values)
        self.names = {}

    def colour(self, pixel):
        if pixel not in self.names:
            red, green, blue = (channel(pixel, mask) for mask in self.masks)
            self.names[pixel] = f"#{red:02X}{green:02X}{blue:02X}"
        return self.names[pixel]
