// The page's figures module (figures.wasm, from apps/web/page_figures.cpp,
// line_probe.cpp, measured_line.cpp and exercise_module.cpp): the code of
// vantorel-report's figures, the probe's exact line, the slotted line and the
// exercises, one instance for every part of the page, made when first asked
// for and never before the title. figures() is the promise of that
// instance, whose functions the parts call through ccall.
//
// Served over HTTP the module is fetched as it is and compiled while it
// streams in; a page opened from disk takes the module's copy inside a
// script (figures-embedded.js).
import { load } from "./house.js";

let instance = null;

function moduleBytes() {
  if (location.protocol === "file:") {
    return load("figures-embedded").then((base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  }
  return fetch("figures.wasm", { credentials: "same-origin" }).then((response) => {
    if (!response.ok) throw new Error(`figures.wasm: ${response.status} ${response.statusText}`);
    return response;
  });
}

function instantiate(source, imports) {
  if (source instanceof Uint8Array) return WebAssembly.instantiate(source, imports);
  // A server that does not say application/wasm: compiled once it is in.
  if (source.headers.get("Content-Type") !== "application/wasm" || !WebAssembly.instantiateStreaming) {
    return source.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
  }
  return WebAssembly.instantiateStreaming(source, imports);
}

export function figures() {
  if (instance === null) {
    const bytes = moduleBytes();
    bytes.catch(() => {}); // told through the instance's promise
    instance = load("figures").then(
      (factory) =>
        new Promise((resolve, reject) => {
          const made = factory({
            instantiateWasm(imports, receive) {
              bytes.then((source) => instantiate(source, imports)).then((module) => receive(module.instance), reject);
              return {};
            },
          });
          made.then(resolve, reject);
        })
    );
  }
  return instance;
}
