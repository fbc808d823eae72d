// Reads barcodes with zxing-wasm (zxing-cpp built for WebAssembly) for the
// barcode tests, in one Node.js process for many pictures.
//   node zxing_wasm_read.mjs <node_modules folder>
// Each line of its input is "path width height format": a file of 8-bit grey
// pixels, top row first. Answers each line as soon as it is read with one
// line: the bytes of the symbol read, in hex, or "-" when none was read; ends
// with its input.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { pathToFileURL } from "node:url";

const [modules] = process.argv.slice(2);
const reader = await import(pathToFileURL(join(modules, "zxing-wasm/dist/es/reader/index.js")).href);
// The module's binary comes from the installed package, never from the network.
await reader.prepareZXingModule({
  overrides: { wasmBinary: readFileSync(join(modules, "zxing-wasm/dist/reader/zxing_reader.wasm")) },
  fireImmediately: true,
});

async function Read(line) {
  const [path, w, h, format] = line.split(" ");
  const width = Number(w), height = Number(h);
  const grey = readFileSync(path);
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = grey[i];
    rgba[4 * i + 3] = 255;
  }
  const results = await reader.readBarcodes({ width, height, data: rgba },
                                            { formats: [format], tryHarder: true, maxNumberOfSymbols: 1 });
  const hit = results.find((r) => r.isValid);
  return hit ? Buffer.from(hit.bytes).toString("hex") : "-";
}

for await (const line of createInterface({ input: process.stdin, terminal: false })) {
  if (line.length > 0) process.stdout.write((await Read(line)) + "\n");
}
