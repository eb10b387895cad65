// How the page's features find one another. Each folder of apps/web/page/
// is a feature, bundled into one script of the site (FOLDER.js, by
// apps/web/bundle_feature.mjs) and loaded when first needed with load(name).
// Inside a folder, modules import one another as usual; a module of another
// folder is imported through that folder's index.js only
// (import { page } from "../core/index.js"), and the bundle asks the house
// for it as it runs. The build writes each bundle as
//   vantorel.define(NAME, [FOLDERS IT IMPORTS], function (require) { ... })
// and the house loads those folders first, so a feature never runs before
// what it imports. The core (this folder) is the page's first script and
// imports no other.
//
// window.vantorel is the page's one global: the house, and through
// features the exports of each feature loaded, for tests to read state.

const scripts = new Map(); // loadScript's, by source
const made = new Map(); // a feature's exports, by name, once it has run
const defining = new Map(); // a feature's exports to come, by name, once its script ran
const loading = new Map(); // load's, by name

// Loads a script of the site once, when first needed: a promise.
export function loadScript(src) {
  if (!scripts.has(src)) {
    scripts.set(
      src,
      new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = src;
        script.onload = resolve;
        script.onerror = () => reject(new Error(src + " did not load"));
        document.head.appendChild(script);
      })
    );
  }
  return scripts.get(src);
}

// The exports of another folder's index.js, for a bundle as it runs.
function require(path) {
  const found = /^\.\.\/([a-z][a-z0-9-]*)\/index\.js$/.exec(path);
  if (!found) throw new Error(`${path}: a feature imports another only through its index.js`);
  if (!made.has(found[1])) throw new Error(`${found[1]} is imported before it was loaded`);
  return made.get(found[1]);
}

// A feature's exports, made once.
function provide(name, exports) {
  made.set(name, exports);
  features[name] = exports;
  return exports;
}

// Called by a feature's bundle as it runs: runs make once the features it
// imports are in.
function define(name, needs, make) {
  defining.set(
    name,
    Promise.all(needs.map(load)).then(() => provide(name, make(require)))
  );
}

// The promise of a feature's exports, its bundle (NAME.js) and what it
// imports loaded the first time it is asked for.
export function load(name) {
  if (made.has(name)) return Promise.resolve(made.get(name));
  if (!loading.has(name)) {
    loading.set(
      name,
      loadScript(name + ".js").then(() => {
        if (!defining.has(name)) throw new Error(`${name}.js defined no feature ${name}`);
        return defining.get(name);
      })
    );
  }
  return loading.get(name);
}

// The features loaded, by name: what tests read.
const features = {};

export const house = { define, load, loadScript, provide, features };
window.vantorel = house;
