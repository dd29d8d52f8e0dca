// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as the page must show it at scale 1, with the
// readouts shown: each control's kind, caption, box (left, top, width,
// height in CSS pixels of the client area; of the surface for those on
// it), colors and font size, whether a button is greyed at start-up,
// and the name a screen reader reads where it
// is not the caption. A label sized to its text has the desktop's box,
// which its measure of the text in the layout's font gives (the readouts
// as they start, their total of 180 condensed to fit its room).
const GREEN = 'rgb(192, 255, 192)';
const BLACK = 'rgb(0, 0, 0)';

const rows = [
  { name: 'Label1', kind: 'label', caption: '星形の先端の角', box: [8, 10, 201, 32], background: 'rgb(0, 128, 0)', color: 'rgb(0, 255, 0)', fontSize: '29px', sizedToText: true },
  { name: 'Command5', kind: 'button', caption: '直線', box: [248, 8, 57, 33], fontSize: '16px' },
  ...[[0, '赤', 312], [4, '黄', 352], [2, '青', 392], [1, '緑', 432], [3, '黒', 472]].map(([i, caption, x]) =>
    ({ name: `Option2(${i})`, kind: 'radio', caption, box: [x, 8, 33, 17], background: GREEN })),
  ...[0, 1, 2, 3, 4, 5].map((i) =>
    ({ name: `Check1(${i})`, kind: 'checkbox', caption: String(i + 1), box: [312 + 32 * i, 24, 25, 17], background: GREEN, accessibleName: `直線 ${i + 1}` })),
  { name: 'Command3', kind: 'button', caption: 'メモ', box: [544, 8, 57, 33], fontSize: '16px' },
  { name: 'Label4(0)', kind: 'label', caption: '太字', box: [608, 10, 24, 13], background: GREEN, sizedToText: true },
  { name: 'Label4(1)', kind: 'label', caption: '細字', box: [608, 27, 24, 13], background: GREEN, sizedToText: true },
  ...[[[4, 5, 6, 10, 11, 7], 8], [[0, 1, 2, 8, 9, 3], 24]].flatMap(([indexes, y]) =>
    indexes.map((index, k) => ({
      name: `Option1(${index})`, kind: 'radio', caption: ['赤', '黄', '青', '緑', '紫', '消しゴム'][k],
      box: [640 + 40 * k, y, k === 4 ? 41 : k === 5 ? 65 : 57, 17], background: GREEN,
    }))),
  { name: 'Command1', kind: 'button', caption: '初期画面', box: [936, 8, 81, 41], fontSize: '16px' },
  { name: 'Command4', kind: 'button', caption: '方眼', box: [864, 56, 57, 41], fontSize: '16px' },
  { name: 'Command7', kind: 'button', caption: '星型正五角形', box: [936, 56, 81, 41], fontSize: '11px' },
  { name: 'Check2(0)', kind: 'checkbox', caption: 'angle', box: [880, 120, 57, 25], background: GREEN },
  { name: 'Check2(1)', kind: 'checkbox', caption: 'ANGLE', box: [944, 120, 65, 25], background: GREEN },
  ...[['∠Ａ', 160, 50, 'rgb(192, 192, 0)'], ['∠Ｂ', 224, 49, 'rgb(255, 0, 0)'], ['∠Ｃ', 288, 50, 'rgb(255, 0, 255)'],
    ['∠Ｄ', 352, 49, 'rgb(0, 0, 255)'], ['∠Ｅ', 416, 48, 'rgb(0, 128, 0)'], ['合計', 496, 58, BLACK]].map(([caption, y, w, color], i) =>
    ({ name: `Label3(${i})`, kind: 'label', caption, box: [864, y, w, 32], background: GREEN, color, fontSize: '29px', sizedToText: true })),
  ...[[152, ' 61'], [216, ' 24'], [280, ' 28'], [344, ' 34'], [408, ' 32'], [488, ' 180']].map(([y, caption], i) =>
    ({ name: `Label5(${i})`, kind: 'label', caption, box: i < 5 ? [935, y, 73, 51] : [909, y, 99, 51], background: GREEN, color: BLACK, fontSize: '48px', sizedToText: true })),
  ...[160, 224, 288, 352, 416, 496].map((y, i) =>
    ({ name: `Label6(${i})`, kind: 'label', caption: '°', box: [1008, y, 9, 25], background: GREEN, color: BLACK, fontSize: '24px' })),
  { name: 'Check3', kind: 'checkbox', caption: 'nonClear', box: [880, 552, 73, 25], background: GREEN },
  { name: 'Command6', kind: 'button', caption: '印刷', box: [936, 592, 65, 33], fontSize: '16px' },
  { name: 'Command2', kind: 'button', caption: '終了', box: [912, 640, 89, 33], fontSize: '16px' },
  { name: 'gamen', kind: 'surface', box: [8, 48, 846, 630], background: 'rgb(255, 255, 255)' },
  ...['Ａ', 'Ｂ', 'Ｃ', 'D', 'Ｅ'].map((caption, i) =>
    ({ name: `Label2(${i})`, kind: 'label', caption, background: 'rgb(255, 255, 255)', color: BLACK, fontSize: '29px', placedByReset: true })),
  { name: 'Label7', kind: 'label', caption: '', box: [8, 8, 0, 13], onSurface: true, background: 'rgb(255, 255, 255)', color: BLACK },
  // Beyond the layout, in the free corner left of 印刷 and 終了.
  { name: 'UndoButton', kind: 'button', caption: '←', box: [858, 592, 36, 33], fontSize: '16px', accessibleName: '元に戻す', disabled: true },
  { name: 'RedoButton', kind: 'button', caption: '→', box: [897, 592, 36, 33], fontSize: '16px', accessibleName: 'やり直す', disabled: true },
  { name: 'HelpButton', kind: 'button', caption: '？', box: [858, 640, 50, 33], fontSize: '16px', accessibleName: '使い方' },
];

export const LAYOUT = rows;
