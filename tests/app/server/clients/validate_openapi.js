// Validates an OpenAPI description with swagger-parser (schema and
// references). Usage: node validate_openapi.js <swagger-parser folder> <file>.
const SwaggerParser = require(process.argv[2]);
SwaggerParser.validate(process.argv[3]).then(
  (api) => { console.log("valid OpenAPI " + api.openapi); },
  (error) => { console.error(error.message); process.exit(1); });
