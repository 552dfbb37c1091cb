#!/usr/bin/python3
"""Writes large_shop_part_list.csv: a shop's week of cabinets in the design program's part-list format
(the columns of kitchen_part_list_2.csv), 2,000+ pieces over six materials, every part fitting a
2440 x 1220 sheet. The output depends only on the seed, so the benchmarks always see the same job.

    /usr/bin/python3 examples/generate_large_job.py [OUTPUT]
"""
import csv
import os
import random
import sys

HEADER = ['#', 'Cabinet', 'Item', 'Quantity', 'Width', 'Height', 'Thickness', 'Material', 'Edging', 'Part Type',
          'Cab Type', 'Frame Type', 'Base', 'Rule', 'User Flag', 'Doors', 'Shelves', 'Drawers', 'Gaps', 'Note',
          'Model', 'Job', 'Stretchers', 'Fixed', 'Pullouts', 'Legs', 'Hinges', 'More Edging']
CARCASS = [('White Melamine', 18), ('Grey Melamine', 16)]
FRONTS = [('Oak Veneer Ply', 18), ('Painted MDF', 19)]
BACK = ('HDF Back', 6)
BOX = ('Birch Ply', 15)


def fmt(x):
    return ('%.1f' % x).rstrip('0').rstrip('.')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             'large_shop_part_list.csv')
    rnd = random.Random(20240611)
    rows = []

    def part(cab, item, qty, w, h, mat, edging, ptype, cabtype, model, base, **lists):
        rows.append([len(rows) + 1, cab, item, qty, fmt(w), fmt(h), mat[1], mat[0], edging, ptype, cabtype, 0,
                     base, 'default', 'default', lists.get('doors', ''), lists.get('shelves', ''),
                     lists.get('drawers', ''), lists.get('gaps', ''), '', model, 'Week 24',
                     lists.get('stretchers', ''), '', lists.get('pullouts', ''), lists.get('legs', ''),
                     lists.get('hinges', ''), ''])

    cab = 0
    while sum(r[3] for r in rows) < 2100:
        cab += 1
        kind = rnd.choice(['base', 'base', 'drawers', 'wall', 'wall', 'tall'])
        width = rnd.choice([300, 400, 450, 500, 600, 800, 900, 1000])
        carcass, front = rnd.choice(CARCASS), rnd.choice(FRONTS)
        height, depth, base, cabtype = {'base': (720, 560, 'y', 1), 'drawers': (720, 560, 'y', 1),
                                        'wall': (rnd.choice([600, 720, 900]), 320, 'n', 4),
                                        'tall': (rnd.choice([1800, 2100, 2200]), 560, 'y', 5)}[kind]
        if kind == 'tall':
            width = min(width, 600)
        model = '%s%d' % (kind[0].upper(), width)
        inner = width - 2 * carcass[1]
        shelves = rnd.randint(0, 4 if kind == 'tall' else 2) if kind != 'drawers' else 0
        shelf_list = '|'.join('%d=1' % (height * (k + 1) // (shelves + 1)) for k in range(shelves))
        legs = '100|100|50|50|150|4' if base == 'y' else ''
        part(cab, 'Left Side', 1, depth, height, carcass, 'W1---', 6, cabtype, model, base, shelves=shelf_list,
             gaps='3|3|2|17', legs=legs)
        part(cab, 'Right Side', 1, depth, height, carcass, 'W1---', 7, cabtype, model, base, shelves=shelf_list,
             gaps='3|3|2|17', legs=legs)
        part(cab, 'Bottom', 1, depth, inner, carcass, 'W1---', 2, cabtype, model, base, gaps='3|3|2|17')
        if base == 'y':
            part(cab, 'Stretcher', 2, 100, inner, carcass, 'W1---', 12, cabtype, model, base,
                 stretchers='2|100|%d|1' % carcass[1])
        else:
            part(cab, 'Top', 1, depth, inner, carcass, 'W1---', 1, cabtype, model, base, gaps='0|0|0|19')
        part(cab, 'Back', 1, width - 4, height - 4, BACK, '', 10, cabtype, model, base)
        if shelves:
            part(cab, 'Shelf', shelves, depth - 20, inner - 2, carcass, 'W1---', 3, cabtype, model, base,
                 shelves=shelf_list)
        if kind == 'drawers':
            count = rnd.choice([2, 3, 4])
            front_h = (height - 4) / count - 3
            part(cab, 'Drawer Front', count, front_h, width - 4, front, 'OK-OK-OK-OK', 15, cabtype, model, base,
                 drawers='|'.join(fmt(front_h) for _ in range(count)))
            box_h = max(80, int(front_h) - 40)
            doors = '0=%s=1=500=DR%d' % (fmt(front_h), cab)
            for item, ptype, w, h, mat in (('Drawer Box Side L', 20, box_h, 500, BOX),
                                           ('Drawer Box Side R', 21, box_h, 500, BOX),
                                           ('Drawer Box Back', 22, box_h - 12, inner - 42, BOX),
                                           ('Drawer Box Front', 23, box_h - 12, inner - 42, BOX),
                                           ('Drawer Bottom', 24, 490, inner - 30, BACK)):
                part(cab, item, count, w, h, mat, '', ptype, cabtype, model, base, doors=doors)
        else:
            n = 1 if width <= 500 else 2
            door_w = (width - 4) / n - (2 if n > 1 else 0)
            part(cab, 'Door', n, door_w, height - 4, front, 'OK-OK-OK-OK', 14, cabtype, model, base,
                 doors='0=%s=0=0=D%d' % (fmt(height - 4), cab), hinges='100=%s' % fmt(height - 104))
        if base == 'y' and kind != 'tall':
            part(cab, 'Toe Kick', 1, 150, width, carcass, 'W1---', 19, cabtype, model, base, legs=legs)

    with open(out, 'w', newline='') as f:
        writer = csv.writer(f, lineterminator='\r\n')
        writer.writerow(HEADER)
        writer.writerows(rows)
    print('%s: %d lines, %d pieces, %d cabinets' % (out, len(rows), sum(r[3] for r in rows), cab))


if __name__ == '__main__':
    main()
